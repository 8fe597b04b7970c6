// Packet entities applied to the fixture client library's entities: what is
// created, updated, kept and deleted, in which order each entity hears of
// it, and how bad or stale messages are refused.
#include "packet_entities_fixture.h"

#include "host/common.h"

#include <functional>
#include <random>
#include <tuple>

namespace {

using Lines = std::vector<std::string>;

class PacketEntities : public PacketEntitiesTest {
protected:
  // A full update at tick 10: a player at 1, a base entity at 5, a light at
  // 9 (serial numbers 101, 105, 109).
  void ApplyFirstFullUpdate() {
    CEntityPacketWriter writer(2);
    for (auto [index, iClass, health] :
         {std::tuple{1, CLASS_PLAYER, 11}, {5, CLASS_BASE, 15}, {9, CLASS_LIGHT, 0}}) {
      const EncodedFields fields = Entering(iClass, FixtureEntity(health));
      writer.EnterPVS(index, iClass, 100 + index, fields.bytes.data(), fields.bits);
    }
    ASSERT_TRUE(Apply(writer, 10, false, -1));
  }
};

TEST_F(PacketEntities, AFullUpdateCreatesEntitiesWithTheNotificationsInOrder) {
  ApplyFirstFullUpdate();
  EXPECT_EQ(TakeLog(),
            (Lines{"stage 1", "create 1 CFixturePlayer 101", "pre 1 0", "create 5 CFixtureBase 105",
                   "pre 5 0", "create 9 CFixtureLight 109", "pre 9 0", "stage 2", "post 1 0", "post 5 0",
                   "post 9 0", "stage 3", "transmit 1 0", "transmit 5 0", "transmit 9 0", "stage 4"}));
  EXPECT_EQ(Log().EntityData(1)->m_iHealth, 11);
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 15);
  EXPECT_EQ(FrameTicks(), (std::vector<int>{10}));
  const CClientFrame &frame = *GetBaseLocalClient().GetFirstClientFrame();
  EXPECT_EQ(frame.m_nLastEntity, 9);
  EXPECT_EQ(frame.m_TransmitBits.FindNextSetBit(0), 1);
  EXPECT_EQ(frame.m_TransmitBits.FindNextSetBit(2), 5);
  EXPECT_EQ(frame.m_TransmitBits.FindNextSetBit(6), 9);
  EXPECT_EQ(frame.m_TransmitBits.FindNextSetBit(10), -1);
  // The next user command goes out at once.
  EXPECT_EQ(GetBaseLocalClient().m_flNextCmdTime, 0.0);
}

TEST_F(PacketEntities, ADeltaUpdatesKeepsLeavesDeletesAndEnters) {
  ApplyFirstFullUpdate();
  TakeLog();
  // Tick 12 against 10: 1 unchanged, 5 updated, 9 leaves the view (kept),
  // 12 enters; then a second delta deletes 5 and 9.
  CEntityPacketWriter writer(2);
  const EncodedFields update = Delta(CLASS_BASE, FixtureEntity(15), FixtureEntity(50, 8.0f));
  writer.Delta(5, update.bytes.data(), update.bits);
  writer.LeavePVS(9, false);
  const EncodedFields entering = Entering(CLASS_BASE, FixtureEntity(120));
  writer.EnterPVS(12, CLASS_BASE, 112, entering.bytes.data(), entering.bits);
  writer.Deletions({});
  ASSERT_TRUE(Apply(writer, 12, true, 10));
  EXPECT_EQ(TakeLog(),
            (Lines{"stage 1", "unchanged 1", "pre 5 1", "create 12 CFixtureBase 112", "pre 12 0", "stage 2",
                   "post 5 1", "post 12 0", "stage 3", "transmit 9 1", "transmit 12 0", "stage 4"}));
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 50);
  EXPECT_EQ(Log().EntityData(5)->m_vecOrigin[0], 8.0f);
  EXPECT_EQ(Log().EntityData(12)->m_iHealth, 120);
  EXPECT_EQ(FrameTicks(), (std::vector<int>{10, 12}));

  CEntityPacketWriter deletions(2);
  deletions.LeavePVS(5, true);
  deletions.Deletions({9});
  ASSERT_TRUE(Apply(deletions, 14, true, 12));
  EXPECT_EQ(TakeLog(), (Lines{"stage 1", "unchanged 1", "release 5", "unchanged 12", "release 9", "stage 2",
                              "stage 3", "stage 4"}));
  EXPECT_EQ(FrameTicks(), (std::vector<int>{12, 14})); // frames before the delta's base are gone
}

TEST_F(PacketEntities, AFullUpdateReleasesEveryEntityFirst) {
  ApplyFirstFullUpdate();
  TakeLog();
  CEntityPacketWriter writer(2);
  const EncodedFields fields = Entering(CLASS_BASE, FixtureEntity(7));
  writer.EnterPVS(5, CLASS_BASE, 105, fields.bytes.data(), fields.bits);
  std::string printed;
  ASSERT_TRUE(Apply(writer, 20, false, -1, &printed));
  EXPECT_NE(printed.find("Receiving uncompressed update from server"), std::string::npos);
  EXPECT_EQ(TakeLog(), (Lines{"destroyed-on-recreate 1", "release 1", "destroyed-on-recreate 5", "release 5",
                              "destroyed-on-recreate 9", "release 9", "stage 1", "create 5 CFixtureBase 105",
                              "pre 5 0", "stage 2", "post 5 0", "stage 3", "transmit 5 0", "stage 4"}));
  EXPECT_EQ(FrameTicks(), (std::vector<int>{20}));
}

TEST_F(PacketEntities, EnteringWithTheSameSerialUpdatesTheEntityAnotherSerialReplacesIt) {
  ApplyFirstFullUpdate();
  TakeLog();
  CEntityPacketWriter writer(2);
  const EncodedFields same = Entering(CLASS_BASE, FixtureEntity(33));
  writer.EnterPVS(5, CLASS_BASE, 105, same.bytes.data(), same.bits);
  const EncodedFields other = Entering(CLASS_LIGHT, FixtureEntity(0));
  writer.EnterPVS(9, CLASS_LIGHT, 200, other.bytes.data(), other.bits);
  writer.Deletions({});
  ASSERT_TRUE(Apply(writer, 11, true, 10));
  EXPECT_EQ(TakeLog(),
            (Lines{"stage 1", "unchanged 1", "pre 5 1", "release 9", "create 9 CFixtureLight 200", "pre 9 0",
                   "stage 2", "post 5 1", "post 9 0", "stage 3", "transmit 9 0", "stage 4"}));
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 33);
}

TEST_F(PacketEntities, BaselinesStoredFromOneUpdateServeTheNext) {
  // A full update asking for new baselines: set 1 receives the entity's
  // merged state; a later delta naming set 1 reads entering fields
  // against it.
  CEntityPacketWriter writer(2);
  const EncodedFields fields = Entering(CLASS_BASE, FixtureEntity(42, 3.0f));
  writer.EnterPVS(5, CLASS_BASE, 105, fields.bytes.data(), fields.bits);
  ASSERT_TRUE(Apply(writer, 10, false, -1, nullptr, true, 0));
  const PackedEntity *pBaseline = GetBaseLocalClient().BaselineAt(1, 5);
  ASSERT_NE(pBaseline, nullptr);
  EXPECT_EQ(pBaseline->m_nClassID, CLASS_BASE);

  CEntityPacketWriter again(2);
  const EncodedFields change = Delta(CLASS_BASE, FixtureEntity(42, 3.0f), FixtureEntity(43, 3.0f));
  again.EnterPVS(5, CLASS_BASE, 300, change.bytes.data(), change.bits);
  again.Deletions({});
  ASSERT_TRUE(Apply(again, 11, true, 10, nullptr, false, 1));
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 43);
  EXPECT_EQ(Log().EntityData(5)->m_vecOrigin[0], 3.0f); // from the stored baseline
}

TEST_F(PacketEntities, StaleAndForcedMessagesAreDropped) {
  ApplyFirstFullUpdate();
  TakeLog();
  CEntityPacketWriter empty(2);
  empty.Deletions({});
  // A missing delta frame only drops the message; a self-referencing one
  // drops the connection, and with it the level on the client.
  struct Case {
    const char *name;
    int tick, deltaFrom;
    const char *printed;
    int framesAfter;
    Lines log;
  } const cases[] = {
      {"delta frame gone", 12, 8, "Update delta not found.", 1, {}},
      {"self-referencing", 10, 10, "Update self-referencing, connection dropped.", 0, {"level-shutdown"}},
  };
  for (const Case &c : cases) {
    std::string printed;
    EXPECT_FALSE(Apply(empty, c.tick, true, c.deltaFrom, &printed)) << c.name;
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.name << ": " << printed;
    EXPECT_EQ(GetBaseLocalClient().CountClientFrames(), c.framesAfter) << c.name; // the new frame was freed
    EXPECT_EQ(TakeLog(), c.log) << c.name;
  }

  SignOn();
  ApplyFirstFullUpdate();
  TakeLog();
  ConVarRef flush("cl_flushentitypacket");
  flush.SetValue(3);
  for (int i = 0; i < 4; ++i) {
    std::string printed;
    const bool bApplied = Apply(empty, 20 + i, true, 10, &printed);
    EXPECT_EQ(bApplied, i == 3) << i;
    EXPECT_EQ(printed.find("Forced by cvar") != std::string::npos, i < 3) << i;
  }
  EXPECT_EQ(flush.GetInt(), 0);
}

TEST_F(PacketEntities, AHeaderValueCountsFromThePreviousIndex) {
  struct Case {
    int previous;
    unsigned int value;
    int expected;
  } const cases[] = {{-1, 0, 0}, {5, 0, 6}, {5, 10, 16}, {5, 300, 306}, {100, 0xFFFFFFFFu, 1 << 20}};
  for (const Case &c : cases) {
    unsigned char bytes[16] = {};
    bf_write out(bytes, sizeof(bytes));
    out.WriteUBitVar(c.value);
    out.WriteOneBit(0);
    out.WriteOneBit(1);
    CEntityReadInfo u;
    bf_read in(bytes, sizeof(bytes));
    u.m_pData = &in;
    u.m_nPrevHeaderIndex = c.previous;
    CL_ReadEntityHeader(u);
    EXPECT_EQ(u.m_nNewEntity, c.expected) << c.previous << " + " << c.value;
    EXPECT_EQ(u.m_nPrevHeaderIndex, c.expected);
    EXPECT_EQ(u.m_nHeaderFlags, CEntityReadInfo::FHDR_ENTERPVS);
  }
}

// A class table of 512 with only the last class linked to the client.
void SetUpClassTable() {
  CClientState &cl = GetBaseLocalClient();
  cl.m_ServerClassInfo.Free();
  ASSERT_TRUE(cl.m_ServerClassInfo.Allocate(512));
  for (int i = 0; i < 512; ++i) {
    C_ServerClassInfo &info = cl.m_ServerClassInfo.m_pServerClasses[i];
    info.m_ClassName = COM_StringCopy(i == 511 ? "CFixtureBase" : "CUnlinked");
    info.m_DatatableName = COM_StringCopy("DT_FixtureBase");
  }
  cl.m_ServerClassInfo.m_pServerClasses[511].m_pClientClass = LoadFixtureClientLibrary().m_pClientDLL->GetAllClasses();
  cl.m_nServerClassBits = 10;
}

TEST_F(PacketEntities, FiveHundredTwelveClassesTravelInTenBits) {
  CClientState &cl = GetBaseLocalClient();
  SetUpClassTable();
  const EncodedFields baseline = Encode(CLASS_BASE, FixtureServerEntity{});
  cl.FindStringTableByName("instancebaseline")
      ->AddString(true, "511", (baseline.bits + 7) / 8, baseline.bytes.data());

  CEntityPacketWriter writer(10);
  const EncodedFields fields = Entering(CLASS_BASE, FixtureEntity(5));
  writer.EnterPVS(3, 511, 1, fields.bytes.data(), fields.bits);
  ASSERT_TRUE(Apply(writer, 10, false, -1));
  EXPECT_EQ(Log().EntityData(3)->m_iHealth, 5);

  // Class 512 does not exist; class 510 exists but the server sent no
  // baseline for it. Each host error drops the connection, so each case
  // signs on to the table again.
  struct Case {
    int iClass;
    const char *printed;
  } const cases[] = {{512, "CL_CopyNewEntity: invalid class index (512)."},
                     {510, "CL_CopyNewEntity: GetClassBaseline(510) failed."}};
  for (const Case &c : cases) {
    SignOn();
    SetUpClassTable();
    cl.m_ServerClassInfo.m_pServerClasses[510].m_pClientClass = m_Client.m_pClientDLL->GetAllClasses();
    CEntityPacketWriter bad(10);
    bad.EnterPVS(4, c.iClass, 1, fields.bytes.data(), fields.bits);
    std::string printed;
    EXPECT_FALSE(Apply(bad, 11, false, -1, &printed)) << c.iClass;
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
  }
}

TEST_F(PacketEntities, BadDataEndsTheUpdateWithAHostError) {
  const EncodedFields fields = Entering(CLASS_BASE, FixtureEntity(1));
  struct Case {
    const char *name;
    bool delta;
    std::function<void(CEntityPacketWriter &)> write;
    const char *printed;
  } const cases[] = {
      {"update of a missing entity", true, [](CEntityPacketWriter &w) { w.Delta(7); },
       "CL_CopyExistingEntity: missing client entity 7."},
      {"entered and deleted at once", true,
       [&](CEntityPacketWriter &w) {
         w.EnterPVS(30, CLASS_BASE, 1, fields.bytes.data(), fields.bits);
         w.Deletions({30});
       },
       "CL_CallPostDataUpdates: missing ent 30"},
      {"kept entity beyond the range", true, [](CEntityPacketWriter &w) { w.RawHeader(5000, 0, 2); },
       "CL_ReadPreserveEnt: u.m_nNewEntity == MAX_EDICTS"},
      {"index beyond the entity range", false,
       [&](CEntityPacketWriter &w) { w.EnterPVS(2048, CLASS_BASE, 1, fields.bytes.data(), fields.bits); },
       "CL_CopyNewEntity: m_nNewEntity >= MAX_EDICTS"},
      {"creating fails", false,
       [&](CEntityPacketWriter &w) {
         w.EnterPVS(3, CLASS_BASE, 1, fields.bytes.data(), fields.bits);
         w.EnterPVS(4, CLASS_LIGHT, 1, fields.bytes.data(), fields.bits);
       },
       "CL_ParsePacketEntities:  Error creating entity CFixtureBase(3)"},
      {"data cut short", false,
       [&](CEntityPacketWriter &w) { w.EnterPVS(3, CLASS_BASE, 1, fields.bytes.data(), fields.bits / 2); },
       "CL_ParsePacketEntities:  buffer read overflow"},
  };
  for (const Case &c : cases) {
    // Each host error drops the connection; the next case signs on again.
    SignOn();
    ApplyFirstFullUpdate();
    Log().Clear();
    if (std::string(c.name) == "creating fails")
      Log().FailNextCreate();
    CEntityPacketWriter writer(2);
    c.write(writer);
    std::string printed;
    EXPECT_FALSE(Apply(writer, 30, c.delta, 10, &printed)) << c.name;
    EXPECT_NE(printed.find("Host_Error"), std::string::npos) << c.name << ": " << printed;
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.name << ": " << printed;
    EXPECT_EQ(GetBaseLocalClient().GetClientFrame(30, true), nullptr) << c.name; // freed, not listed
    EXPECT_EQ(GetBaseLocalClient().m_nSignonState, SIGNONSTATE_NONE) << c.name;
    Log().Clear();
  }
}

TEST_F(PacketEntities, LeavingOnAFullUpdateCutsTheUpdateShort) {
  CEntityPacketWriter writer(2);
  const EncodedFields fields = Entering(CLASS_BASE, FixtureEntity(1));
  writer.EnterPVS(2, CLASS_BASE, 1, fields.bytes.data(), fields.bits);
  writer.LeavePVS(3, false);
  writer.EnterPVS(4, CLASS_BASE, 1, fields.bytes.data(), fields.bits);
  std::string printed;
  EXPECT_TRUE(Apply(writer, 10, false, -1, &printed));
  EXPECT_NE(printed.find("WARNING: LeavePVS on full update"), std::string::npos);
  EXPECT_EQ(TakeLog(), (Lines{"stage 1", "create 2 CFixtureBase 1", "pre 2 0", "stage 2", "post 2 0",
                              "stage 3", "transmit 2 0", "stage 4"}));
  EXPECT_EQ(FrameTicks(), (std::vector<int>{10}));
}

TEST_F(PacketEntities, TheFrameWindowMayGrowPast128WithAWarning) {
  ApplyFirstFullUpdate();
  CEntityPacketWriter empty(2);
  empty.Deletions({});
  SetDeveloperLevel(1);
  std::string printed;
  // Each delta refers to the first frame, so none is deleted.
  for (int tick = 11; tick <= 138 && !HasFailure(); ++tick)
    ASSERT_TRUE(Apply(empty, tick, true, 10, &printed));
  SetDeveloperLevel(0);
  EXPECT_EQ(GetBaseLocalClient().CountClientFrames(), 129);
  EXPECT_NE(printed.find("CL_ProcessPacketEntities: frame window too big (>128)"), std::string::npos)
      << printed;
}

TEST_F(PacketEntities, AServerTickGoingBackDropsTheFramesNotOlder) {
  ApplyFirstFullUpdate();
  CEntityPacketWriter empty(2);
  empty.Deletions({});
  ASSERT_TRUE(Apply(empty, 20, true, 10));
  ASSERT_TRUE(Apply(empty, 30, true, 10));
  ASSERT_TRUE(Apply(empty, 25, true, 20));
  EXPECT_EQ(FrameTicks(), (std::vector<int>{20, 25}));
}

TEST_F(PacketEntities, TheLocalClientAppliesUpdatesOnlyFromTheFirstFullOne) {
  // In the spawning state a delta is not applied; the first full update
  // enters the game, after which deltas apply.
  CClientState &cl = GetBaseLocalClient();
  CEntityPacketWriter empty(2);
  empty.Deletions({});
  cl.m_nServerTick = 9;
  auto pDelta = Message(empty, true, 8);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(cl.ProcessPacketEntities(pDelta.get()));
  EXPECT_FALSE(cl.CBaseClientState::ProcessPacketEntities(pDelta.get())); // the connection refuses it too
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(cl.m_nSignonState, SIGNONSTATE_SPAWN);
  EXPECT_EQ(TakeLog(), (Lines{"prediction-pre 0 0 9"}));

  CEntityPacketWriter full(2);
  const EncodedFields fields = Entering(CLASS_BASE, FixtureEntity(1));
  full.EnterPVS(2, CLASS_BASE, 1, fields.bytes.data(), fields.bits);
  cl.m_nServerTick = 10;
  auto pFull = Message(full, false, -1);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(cl.ProcessPacketEntities(pFull.get()));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(cl.m_nSignonState, SIGNONSTATE_FULL);
  EXPECT_EQ(cl.m_nDeltaTick, 10);
  const Lines lines = TakeLog();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "prediction-pre 0 0 10");
  EXPECT_EQ(lines[1], "prediction-uncompressed");
  EXPECT_EQ(lines[2], "stage 1");

  cl.m_nServerTick = 11;
  auto pNext = Message(empty, true, 10);
  EXPECT_TRUE(cl.ProcessPacketEntities(pNext.get()));
  EXPECT_EQ(cl.m_nDeltaTick, 11);
  EXPECT_EQ(FrameTicks(), (std::vector<int>{10, 11}));
}

// Random entity data: each message is taken whole or refused whole.
TEST_F(PacketEntities, AnyBytesAreSurvived) {
  ApplyFirstFullUpdate();
  std::mt19937 random(2604);
  std::vector<unsigned char> bytes(256);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (int round = 0; round < 400; ++round) {
    const int size = int(random() % bytes.size()) + 1;
    for (int i = 0; i < size; ++i)
      bytes[size_t(i)] = static_cast<unsigned char>(random());
    SVC_PacketEntities message;
    message.m_bIsDelta = (round & 1) != 0;
    message.m_nDeltaFrom = message.m_bIsDelta ? 10 : -1;
    message.m_nUpdatedEntries = int(random() % 2048);
    message.m_bUpdateBaseline = (round & 2) != 0;
    message.m_nBaseline = (round >> 2) & 1;
    message.m_DataIn.StartReading(bytes.data(), size);
    GetBaseLocalClient().m_nServerTick = 11 + round;
    const bool bApplied = CL_ProcessPacketEntities(&message);
    // A refused message leaves no frame behind; an accepted one is kept.
    EXPECT_EQ(GetBaseLocalClient().GetClientFrame(11 + round, true) != nullptr, bApplied)
        << "round " << round;
    // Keep a frame of tick 10 to refer to.
    if (!GetBaseLocalClient().GetClientFrame(10, true)) {
      Log().ReleaseAll();
      GetBaseLocalClient().DeleteClientFrames(-1);
      CEntityPacketWriter writer(2);
      GetBaseLocalClient().m_nServerTick = 10;
      auto pFull = Message(writer, false, -1);
      CL_ProcessPacketEntities(pFull.get());
    }
  }
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  Log().Clear();
}

} // namespace
