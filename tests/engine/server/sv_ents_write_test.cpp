// The packet-entities message of a snapshot: the header with its patched
// fields, entity headers, enter data, leave and delete, explicit deletions,
// and the empty message of the local backdoor. The cases are also written
// for the independent decoder when QUARN_PACKET_ENTITIES_CASES names a file.
#include "engine/server/server_test_util.h"
#include "engine/server/snapshot_test_util.h"

#include "net/netmessage.h"
#include "networktables/localnetworkbackdoor.h"
#include "server/sv_ents_write.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

struct WrittenMessage {
  std::string name;
  std::vector<unsigned char> data;
  int bits = 0;
};

// The fields of the message header, read back.
struct PacketHeader {
  int type, maxEntries, isDelta, deltaFrom, baseline, updated, length, updateBaseline;
};

PacketHeader ReadHeader(bf_read &in) {
  PacketHeader h{};
  h.type = int(in.ReadUBitLong(6));
  h.maxEntries = int(in.ReadUBitLong(11));
  h.isDelta = in.ReadOneBit();
  h.deltaFrom = h.isDelta ? in.ReadLong() : -1;
  h.baseline = in.ReadOneBit();
  h.updated = int(in.ReadUBitLong(11));
  h.length = int(in.ReadUBitLong(20));
  h.updateBaseline = in.ReadOneBit();
  return h;
}

// One entity header: the index step and the two flag bits.
struct EntityHeader {
  int step, bit1, bit2;
};
EntityHeader ReadEntityHeader(bf_read &in) {
  EntityHeader e{};
  e.step = int(in.ReadUBitVar());
  e.bit1 = in.ReadOneBit();
  e.bit2 = in.ReadOneBit();
  return e;
}

class PacketEntitiesWire : public SnapshotTest {
protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    m_pClient = std::make_unique<CTestClient>(0, &sv);
  }
  void TearDown() override {
    g_pLocalNetworkBackdoor = nullptr;
    m_pClient.reset();
    SnapshotTest::TearDown();
  }

  // A client frame of the snapshot holding the listed entities.
  std::unique_ptr<CClientFrame> Frame(CFrameSnapshot *pSnapshot, std::initializer_list<int> entities) {
    auto pFrame = std::make_unique<CClientFrame>();
    pFrame->m_nTickCount = pSnapshot->m_iTick;
    pFrame->m_pFrameSnapshot = pSnapshot;
    for (int i : entities)
      pFrame->m_TransmitBits.Set(i);
    return pFrame;
  }

  WrittenMessage Write(const char *pName, CClientFrame *pTo, CClientFrame *pFrom) {
    WrittenMessage out;
    out.name = pName;
    out.data.assign(4096, 0);
    bf_write buf(out.data.data(), int(out.data.size()));
    sv.WriteDeltaEntities(m_pClient.get(), pTo, pFrom, buf);
    EXPECT_FALSE(buf.IsOverflowed());
    out.bits = buf.GetNumBitsWritten();
    out.data.resize(size_t((out.bits + 7) / 8));
    m_Written.push_back(out);
    return out;
  }

  // The first snapshot: entities 0, 1 and 5 with serials 10, 11, 12 and
  // values 1, 2, 3.
  CFrameSnapshot *FirstSnapshot() {
    CFrameSnapshot *pSnapshot = NewSnapshot(1, 6);
    const int serials[] = {10, 11, 12};
    const int indices[] = {0, 1, 5};
    for (int i = 0; i < 3; ++i) {
      Occupy(pSnapshot, indices[i], serials[i]);
      Pack(pSnapshot, indices[i], WireValueEntity{i + 1});
    }
    return pSnapshot;
  }
  CFrameSnapshot *NextSnapshot(int tick) { return NewSnapshot(tick, 6); }
  // Each case starts from a level with nothing packed yet.
  void ResetWorld() {
    for (CFrameSnapshot *pSnapshot : m_Snapshots)
      framesnapshotmanager.DropReference(pSnapshot);
    m_Snapshots.clear();
    framesnapshotmanager.LevelChanged();
  }

  void WriteCasesFile() {
    const char *pPath = getenv("QUARN_PACKET_ENTITIES_CASES");
    if (!pPath || !*pPath)
      return;
    std::ofstream file(pPath, std::ios::trunc);
    ASSERT_TRUE(file.good()) << pPath;
    for (const WrittenMessage &m : m_Written) {
      std::string hex;
      char byte[3];
      for (unsigned char c : m.data) {
        snprintf(byte, sizeof(byte), "%02x", c);
        hex += byte;
      }
      file << "case " << m.name << " classbits=" << sv.GetClassBits() << " bits=" << m.bits << " hex=" << hex
           << "\n";
    }
  }

  std::unique_ptr<CTestClient> m_pClient;
  std::vector<WrittenMessage> m_Written;
};

TEST_F(PacketEntitiesWire, CasesAgainstTheFirstFrame) {
  // 1. Full update: three enters with index steps 0, 0, 3.
  {
    CFrameSnapshot *pFirst = FirstSnapshot();
    auto first = Frame(pFirst, {0, 1, 5});
    const WrittenMessage m = Write("full_0_1_5", first.get(), nullptr);
    bf_read in(m.data.data(), int(m.data.size()), m.bits);
    const PacketHeader h = ReadHeader(in);
    EXPECT_EQ(h.type, int(svc_PacketEntities));
    EXPECT_EQ(h.maxEntries, 6);
    EXPECT_EQ(h.isDelta, 0);
    EXPECT_EQ(h.updated, 3);
    EXPECT_EQ(h.length, m.bits - in.GetNumBitsRead());
    EXPECT_EQ(h.updateBaseline, 0); // the client has no baseline snapshot
    const int steps[] = {0, 0, 3};
    const int serials[] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
      const EntityHeader e = ReadEntityHeader(in);
      EXPECT_EQ(e.step, steps[i]);
      EXPECT_EQ(e.bit1, 0);
      EXPECT_EQ(e.bit2, 1);
      EXPECT_EQ(int(in.ReadUBitLong(2)), 1); // class id
      EXPECT_EQ(int(in.ReadUBitLong(10)), serials[i]);
      CPropIndexReader props(&in);
      EXPECT_EQ(props.ReadNextIndex(), 0);
      EXPECT_EQ(int(in.ReadUBitLong(8)), i + 1);
      EXPECT_EQ(props.ReadNextIndex(), -1);
    }
    EXPECT_EQ(in.GetNumBitsLeft(), 0); // no deletion list after a full update
  }

  // 2. Entity 1 changes to 9, entity 5 stays but is no longer sent.
  {
    ResetWorld();
    CFrameSnapshot *pFirst = FirstSnapshot();
    auto first = Frame(pFirst, {0, 1, 5});
    CFrameSnapshot *pNext = NextSnapshot(2);
    Occupy(pNext, 0, 10);
    Occupy(pNext, 1, 11);
    Occupy(pNext, 5, 12);
    ASSERT_TRUE(Reuse(pNext, 0));
    Pack(pNext, 1, WireValueEntity{9});
    ASSERT_TRUE(Reuse(pNext, 5));
    auto next = Frame(pNext, {0, 1});
    const WrittenMessage m = Write("delta_change", next.get(), first.get());
    bf_read in(m.data.data(), int(m.data.size()), m.bits);
    const PacketHeader h = ReadHeader(in);
    EXPECT_EQ(h.isDelta, 1);
    EXPECT_EQ(h.deltaFrom, 1);
    EXPECT_EQ(h.updated, 2);
    const EntityHeader e1 = ReadEntityHeader(in);
    EXPECT_EQ(e1.step, 1);
    EXPECT_EQ(e1.bit1 * 2 + e1.bit2, 0); // delta
    CPropIndexReader props(&in);
    EXPECT_EQ(props.ReadNextIndex(), 0);
    EXPECT_EQ(int(in.ReadUBitLong(8)), 9);
    EXPECT_EQ(props.ReadNextIndex(), -1);
    const EntityHeader e5 = ReadEntityHeader(in);
    EXPECT_EQ(e5.step, 3);
    EXPECT_EQ(e5.bit1 * 2 + e5.bit2, 2); // leave, not deleted
    EXPECT_EQ(in.ReadOneBit(), 0);       // no explicit deletion
    EXPECT_EQ(in.GetNumBitsLeft(), 0);
  }

  // 3. Entity 0 is a new entity in the same slot: written as enter.
  {
    ResetWorld();
    CFrameSnapshot *pFirst = FirstSnapshot();
    auto first = Frame(pFirst, {0, 1, 5});
    CFrameSnapshot *pNext = NextSnapshot(3);
    Occupy(pNext, 0, 13);
    Occupy(pNext, 1, 11);
    Occupy(pNext, 5, 12);
    EXPECT_FALSE(Reuse(pNext, 0));
    Pack(pNext, 0, WireValueEntity{1});
    ASSERT_TRUE(Reuse(pNext, 1));
    ASSERT_TRUE(Reuse(pNext, 5));
    auto next = Frame(pNext, {0, 1, 5});
    const WrittenMessage m = Write("serial_change", next.get(), first.get());
    bf_read in(m.data.data(), int(m.data.size()), m.bits);
    const PacketHeader h = ReadHeader(in);
    EXPECT_EQ(h.updated, 1);
    const EntityHeader e0 = ReadEntityHeader(in);
    EXPECT_EQ(e0.step, 0);
    EXPECT_EQ(e0.bit1 * 2 + e0.bit2, 1);
    EXPECT_EQ(int(in.ReadUBitLong(2)), 1);
    EXPECT_EQ(int(in.ReadUBitLong(10)), 13);
    CPropIndexReader props(&in); // against the class baseline (value 0)
    EXPECT_EQ(props.ReadNextIndex(), 0);
    EXPECT_EQ(int(in.ReadUBitLong(8)), 1);
    EXPECT_EQ(props.ReadNextIndex(), -1);
  }

  // 4. Entity 5 was freed: leave with delete, and no deletion entry.
  {
    ResetWorld();
    CFrameSnapshot *pFirst = FirstSnapshot();
    auto first = Frame(pFirst, {0, 1, 5});
    CFrameSnapshot *pNext = NextSnapshot(4);
    Occupy(pNext, 0, 10);
    Occupy(pNext, 1, 11);
    ASSERT_TRUE(Reuse(pNext, 0));
    ASSERT_TRUE(Reuse(pNext, 1));
    auto next = Frame(pNext, {0, 1});
    const WrittenMessage m = Write("delete", next.get(), first.get());
    bf_read in(m.data.data(), int(m.data.size()), m.bits);
    EXPECT_EQ(ReadHeader(in).updated, 1);
    const EntityHeader e = ReadEntityHeader(in);
    EXPECT_EQ(e.step, 5);
    EXPECT_EQ(e.bit1 * 2 + e.bit2, 3); // leave and delete
    EXPECT_EQ(in.ReadOneBit(), 0);
    EXPECT_EQ(in.GetNumBitsLeft(), 0);
  }

  // 5. The local backdoor takes the entities: an empty message.
  {
    ResetWorld();
    CFrameSnapshot *pFirst = FirstSnapshot();
    auto first = Frame(pFirst, {0, 1, 5});
    g_pLocalNetworkBackdoor = &LocalNetworkBackdoorObject();
    const WrittenMessage m = Write("backdoor", first.get(), nullptr);
    g_pLocalNetworkBackdoor = nullptr;
    bf_read in(m.data.data(), int(m.data.size()), m.bits);
    const PacketHeader h = ReadHeader(in);
    EXPECT_EQ(h.updated, 0);
    EXPECT_EQ(h.length, 0);
    EXPECT_EQ(in.GetNumBitsLeft(), 0);
  }
  WriteCasesFile();
}

TEST_F(PacketEntitiesWire, UnchangedDeltaCarriesOnlyTheTerminator) {
  CFrameSnapshot *pFirst = FirstSnapshot();
  auto first = Frame(pFirst, {0, 1, 5});
  CFrameSnapshot *pNext = NextSnapshot(2);
  for (int i : {0, 1, 5}) {
    Occupy(pNext, i, pFirst->m_pSlots[i].m_iSerial);
    ASSERT_TRUE(Reuse(pNext, i));
  }
  auto next = Frame(pNext, {0, 1, 5});
  // Waiting for no baseline, with a baseline snapshot: still no update of
  // the baseline for a delta without entering entities.
  m_pClient->m_pBaseline = pFirst;
  const WrittenMessage m = Write("unchanged", next.get(), first.get());
  m_pClient->m_pBaseline = nullptr;
  bf_read in(m.data.data(), int(m.data.size()), m.bits);
  const PacketHeader h = ReadHeader(in);
  EXPECT_EQ(h.updated, 0);
  EXPECT_EQ(h.length, 1);
  EXPECT_EQ(h.updateBaseline, 0);
  EXPECT_EQ(m_pClient->m_nBaselineUpdateTick, -1);
}

TEST_F(PacketEntitiesWire, FullUpdateWithBaselineSnapshotBecomesTheNewBaseline) {
  CFrameSnapshot *pFirst = FirstSnapshot();
  auto first = Frame(pFirst, {0, 1, 5});
  m_pClient->m_pBaseline = pFirst;
  const WrittenMessage m = Write("full_baseline", first.get(), nullptr);
  m_pClient->m_pBaseline = nullptr;
  bf_read in(m.data.data(), int(m.data.size()), m.bits);
  EXPECT_EQ(ReadHeader(in).updateBaseline, 1);
  EXPECT_EQ(m_pClient->m_nBaselineUpdateTick, 1);
  // Every entity went out against its class baseline.
  for (int i : {0, 1, 5})
    EXPECT_TRUE(m_pClient->m_BaselinesSent.test(size_t(i))) << i;
  EXPECT_FALSE(m_pClient->m_BaselinesSent.test(2));
}

TEST_F(PacketEntitiesWire, QueuedExplicitDeleteOfAReusedSlot) {
  CFrameSnapshot *pFirst = FirstSnapshot();
  auto first = Frame(pFirst, {0, 1, 5});
  // Slot 3 was freed and reused within the tick; the client never saw it.
  CFrameSnapshot *pNext = NextSnapshot(2);
  for (int i : {0, 1, 5}) {
    Occupy(pNext, i, pFirst->m_pSlots[i].m_iSerial);
    ASSERT_TRUE(Reuse(pNext, i));
  }
  pNext->m_DeleteSlots.AddToTail(3);
  pNext->m_DeleteSlots.AddToTail(1); // listed, but the client receives it
  auto next = Frame(pNext, {0, 1, 5});
  const WrittenMessage m = Write("explicit", next.get(), first.get());
  bf_read in(m.data.data(), int(m.data.size()), m.bits);
  const PacketHeader h = ReadHeader(in);
  EXPECT_EQ(h.updated, 0);
  // Slot 1 holds the same entity as in the old frame: deleted; slot 3 is
  // not received: deleted.
  EXPECT_EQ(in.ReadOneBit(), 1);
  EXPECT_EQ(int(in.ReadUBitLong(11)), 1);
  EXPECT_EQ(in.ReadOneBit(), 1);
  EXPECT_EQ(int(in.ReadUBitLong(11)), 3);
  EXPECT_EQ(in.ReadOneBit(), 0);
  EXPECT_EQ(in.GetNumBitsLeft(), 0);
}

} // namespace
