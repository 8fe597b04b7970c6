// The client and tag interfaces the engine binds: their answers with and
// without game rules, the client's settings taken from its variables, the
// limit on movement commands and reading them, a departure's effect on the player, the
// command client, the view set-up and the entity interface's removal.
#include "../../shared/usercmd/usercmd_batch.h"
#include "../util/player_world.h"
#include "../../warning_recorder.h"
#include "../../../basis1/convar_fixture.h"

#include "areaportals/areaportal.h"
#include "gamerules/gamerules.h"
#include "usercmd/usercmd.h"
#include "iservergamedll.h"
#include "util/util.h"

#include "basis1/ccommand.h"
#include "basis1/interface.h"
#include "ibaseclientdll.h"
#include "basis1/keyvalues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

template <class T> T *Served(const char *pVersion) {
  return static_cast<T *>(CreateInterface(pVersion, nullptr));
}

class TestRules final : public CGameRules {
public:
  bool ClientConnected(edict_t *, const char *pszName, const char *, char *pReject, int maxRejectLen) override {
    connects.push_back(pszName);
    if (!bAdmit)
      Q_strncpy(pReject, "full", maxRejectLen);
    return bAdmit;
  }
  void ClientDisconnected(edict_t *) override { ++disconnects; }
  void ClientSettingsChanged(CBasePlayer *) override { ++settings; }
  int GetMaxHumanPlayers() const override { return 12; }
  void ClientCommandKeyValues(edict_t *, KeyValues *pKeyValues) override { keyValues.push_back(pKeyValues->GetName()); }
  void GetTaggedConVarList(KeyValues *pList) override { pList->SetInt("sv_gravity", 1); }

  bool bAdmit = true;
  std::vector<std::string> connects;
  int disconnects = 0;
  int settings = 0;
  std::vector<std::string> keyValues;
};

// Installs the rules for one test.
struct RulesInstalled {
  explicit RulesInstalled(CGameRules *pRules) { g_pGameRules = pRules; }
  ~RulesInstalled() {
    g_pGameRules = nullptr;
    g_fGameOver = false;
  }
};

// The engine as the client interface asks it: each client's variables, the
// visibility calls, and the key-value commands it is handed (and owns).
class ClientEngine final : public RecordingEngine {
public:
  const char *GetClientConVarValue(int index, const char *pName) override {
    auto it = vars.find({index, pName});
    return it == vars.end() ? "" : it->second.c_str();
  }
  void ResetPVS(unsigned char *, int) override { visibility.push_back("reset"); }
  void AddOriginToPVS(const Vector &origin) override {
    visibility.push_back("origin " + std::to_string(int(origin.x)) + " " + std::to_string(int(origin.z)));
  }
  void SetAreaPortalStates(const int *pNumbers, const int *pOpen, int nPortals) override {
    visibility.push_back("portals " + std::to_string(nPortals));
    std::vector<std::pair<int, int>> batch;
    for (int i = 0; i < nPortals; ++i)
      batch.emplace_back(pNumbers[i], pOpen[i]);
    portalBatches.push_back(batch);
  }
  void ClientCommandKeyValues(edict_t *pEdict, KeyValues *pKeyValues) override {
    keyValueTargets.push_back(pEdict);
    pKeyValues->deleteThis();
  }

  std::map<std::pair<int, std::string>, std::string> vars;
  std::vector<std::string> visibility;
  std::vector<std::vector<std::pair<int, int>>> portalBatches;
  std::vector<edict_t *> keyValueTargets;
};

class GameClientsTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldEngine = engine;
    engine = &m_Engine;
    m_pClients = Served<IServerGameClients>(INTERFACEVERSION_SERVERGAMECLIENTS);
    ASSERT_NE(m_pClients, nullptr);
  }
  void TearDown() override { engine = m_pOldEngine; }

  PlayerWorld m_World{4};
  ClientEngine m_Engine;
  IServerGameClients *m_pClients = nullptr;
  IVEngineServer *m_pOldEngine = nullptr;
};

TEST_F(GameClientsTest, AnswersWithAndWithoutGameRules) {
  int nMin = 0, nMax = 0, nDefault = 0;
  m_pClients->GetPlayerLimits(nMin, nMax, nDefault);
  EXPECT_EQ((std::vector<int>{nMin, nMax, nDefault}), (std::vector<int>{1, 33, 1}));
  EXPECT_EQ(m_pClients->GetMaxSplitScreenPlayers(), 1);
  auto *pTags = Served<IServerGameTags>(INTERFACEVERSION_SERVERGAMETAGS);
  ASSERT_NE(pTags, nullptr);
  KeyValues *pList = new KeyValues("tags");
  char reject[16] = "";

  // No rules: every client is let in, the limit is unknown, no tags.
  EXPECT_EQ(m_pClients->GetMaxHumanPlayers(), -1);
  EXPECT_TRUE(m_pClients->ClientConnect(nullptr, "ann", "loopback", reject, sizeof(reject)));
  pTags->GetTaggedConVarList(pList);
  EXPECT_EQ(pList->GetFirstSubKey(), nullptr);

  TestRules rules;
  RulesInstalled installed(&rules);
  EXPECT_EQ(m_pClients->GetMaxHumanPlayers(), 12);
  rules.bAdmit = false;
  EXPECT_FALSE(m_pClients->ClientConnect(nullptr, "bob", "loopback", reject, sizeof(reject)));
  EXPECT_STREQ(reject, "full");
  EXPECT_EQ(rules.connects, std::vector<std::string>{"bob"});
  pTags->GetTaggedConVarList(pList);
  EXPECT_EQ(pList->GetInt("sv_gravity"), 1);
  pTags->GetTaggedConVarList(nullptr);
  pList->deleteThis();

  // Key values go to the rules; an award is also copied to every player.
  CBasePlayer *pFirst = m_World.AddPlayer(1);
  CBasePlayer *pSecond = m_World.AddPlayer(3);
  for (const char *pName : {"OnPlayerAward", "onplayeraward", "ClanTag"}) {
    KeyValues *pKeyValues = new KeyValues(pName);
    m_pClients->ClientCommandKeyValues(pFirst->edict(), pKeyValues);
    pKeyValues->deleteThis();
  }
  EXPECT_EQ(rules.keyValues, (std::vector<std::string>{"OnPlayerAward", "onplayeraward", "ClanTag"}));
  EXPECT_EQ(m_Engine.keyValueTargets,
            (std::vector<edict_t *>{pFirst->edict(), pSecond->edict(), pFirst->edict(), pSecond->edict()}));
}

TEST_F(GameClientsTest, ClientSettingsFollowTheClientsVariables) {
  ICvar *pSavedCvar = g_pCVar;
  g_pCVar = TestCvarService();
  ConVar minRate("sv_minupdaterate", "10"), maxRate("sv_maxupdaterate", "60");
  ConVar minRatio("sv_client_min_interp_ratio", "1"), maxRatio("sv_client_max_interp_ratio", "5");
  for (ConVar *pVar : {&minRate, &maxRate, &minRatio, &maxRatio})
    g_pCVar->RegisterConCommand(pVar);

  CBasePlayer *pPlayer = m_World.AddPlayer(2);
  CBasePlayer *pGuest = m_World.AddPlayer(3);
  pGuest->SetSplitScreenPlayer(pPlayer);
  TestRules rules;
  RulesInstalled installed(&rules);
  const struct {
    const char *what;
    const char *updaterate, *interpolate, *interp, *ratio, *predict, *predictweapons, *lagcomp;
    const char *minRatio;
    int rate;
    float lerp;
    bool prediction, weapons, lagcompensation;
  } cases[] = {
      {"ratio over rate", "20", "1", "0.01", "2", "1", "1", "0", "1", 20, 0.1f, true, true, false},
      {"the client's interp is larger", "20", "1", "0.3", "2", "1", "0", "1", "1", 20, 0.3f, true, false, true},
      {"a ratio of 0 counts as 1", "50", "1", "0", "0", "0", "1", "1", "1", 50, 0.02f, false, false, false},
      {"the ratio is held to the server's range", "10", "1", "0", "9", "1", "1", "1", "1", 10, 0.5f, true, true, true},
      {"a minimum of -1 leaves the ratio alone", "10", "1", "0", "9", "1", "1", "1", "-1", 10, 0.9f, true, true, true},
      {"the rate is held to the server's range", "200", "1", "0", "3", "1", "1", "1", "1", 60, 0.05f, true, true, true},
      {"no interpolation", "20", "0", "0.3", "2", "1", "1", "1", "1", 20, 0.0f, true, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::pair<const char *, const char *> vars[] = {
        {"cl_updaterate", c.updaterate}, {"cl_interpolate", c.interpolate},     {"cl_interp", c.interp},
        {"cl_interp_ratio", c.ratio},    {"cl_predict", c.predict},             {"cl_predictweapons", c.predictweapons},
        {"cl_lagcompensation", c.lagcomp}};
    for (const auto &[pName, pValue] : vars)
      m_Engine.vars[{2, pName}] = pValue;
    minRatio.SetValue(c.minRatio);
    m_pClients->ClientSettingsChanged(pPlayer->edict());
    EXPECT_EQ(pPlayer->m_nUpdateRate, c.rate);
    EXPECT_FLOAT_EQ(pPlayer->m_fLerpTime, c.lerp);
    EXPECT_EQ(pPlayer->m_bPredictionEnabled, c.prediction);
    EXPECT_EQ(pPlayer->m_bPredictWeapons, c.weapons);
    EXPECT_EQ(pPlayer->m_bLagCompensation, c.lagcompensation);
    EXPECT_EQ(pGuest->m_bPredictWeapons, c.weapons) << "the linked player follows";
    EXPECT_EQ(pGuest->m_bLagCompensation, c.lagcompensation);
  }
  EXPECT_EQ(rules.settings, int(std::size(cases)));

  for (ConVar *pVar : {&minRate, &maxRate, &minRatio, &maxRatio})
    g_pCVar->UnregisterConCommand(pVar);
  g_pCVar = pSavedCvar;
}

// A client asking for no updates, with no server range to hold it: its own
// interpolation time, not an infinite one.
TEST_F(GameClientsTest, AClientAskingForNoUpdatesKeepsAFiniteInterpolation) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1);
  for (const auto &[pName, pValue] : {std::pair<const char *, const char *>{"cl_updaterate", "0"},
                                      {"cl_interpolate", "1"},
                                      {"cl_interp", "0.1"},
                                      {"cl_interp_ratio", "2"}})
    m_Engine.vars[{1, pName}] = pValue;
  m_pClients->ClientSettingsChanged(pPlayer->edict());
  EXPECT_EQ(pPlayer->m_nUpdateRate, 0);
  EXPECT_FLOAT_EQ(pPlayer->m_fLerpTime, 0.1f);
}

TEST_F(GameClientsTest, AtMostSixtyTwoUserCommandsAreAccepted) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1);
  pPlayer->SetPlayerName("ann");
  // Commands that only advance their counters: 13 zero bits each.
  uint8_t data[128] = {};
  const struct {
    const char *what;
    edict_t *pEdict;
    int total;
    bool ignore;
    bool refused;
    float result;
  } cases[] = {
      {"62 commands", pPlayer->edict(), 62, false, false, m_World.m_Globals.interval_per_tick},
      {"63 commands", pPlayer->edict(), 63, false, true, 0.0f},
      {"63 without a player", nullptr, 63, false, true, 0.0f},
      {"ignored", pPlayer->edict(), 2, true, false, 0.0f},
      {"no player", nullptr, 2, false, false, 0.0f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    bf_read buf(data, sizeof(data), c.refused ? 8 * int(sizeof(data)) : 13 * c.total);
    CGameWarningRecorder log;
    EXPECT_EQ(m_pClients->ProcessUsercmds(c.pEdict, &buf, c.total, c.total, 0, c.ignore, false), c.result);
    EXPECT_EQ(buf.IsOverflowed(), c.refused);
    const std::string expected = "CBasePlayer::ProcessUsercmds: too many cmds 63 sent for player " +
                                 std::string(c.pEdict ? "ann" : "unknown") + "\n";
    EXPECT_EQ(log.text, c.refused ? expected : "");
    if (!c.refused)
      EXPECT_EQ(buf.GetNumBitsLeft(), 0) << "every bit of the message is read";
  }
}

// A packet's commands as the client writes them (oldest first, each against
// the one before, the first against an all-zero command) reach the player
// newest first; a short packet is left overflowed for the engine to refuse.
TEST_F(GameClientsTest, TheCommandsOfAPacketReachThePlayerNewestFirst) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1);
  std::vector<CUserCmd> sent(5);
  for (int i = 0; i < 5; ++i) {
    sent[i].command_number = 20 + i;
    sent[i].tick_count = 300 + i;
    sent[i].viewangles.Init(0, float(i) * 10.0f, 0);
    sent[i].buttons = i == 4 ? 1 : 0;
    sent[i].command_seed = UserCmdSeed(20 + i);
  }
  uint8_t data[256] = {};
  bf_write out(data, sizeof(data));
  WriteUsercmdBatch(out, sent);

  const struct {
    const char *what;
    int bits;
    bool overflowed;
  } cases[] = {{"whole", out.GetNumBitsWritten() + 7, false},
               {"cut short", out.GetNumBitsWritten() - 24, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    bf_read buf(data, c.bits / 8);
    EXPECT_EQ(m_pClients->ProcessUsercmds(pPlayer->edict(), &buf, 3, 5, 2, false, true),
              m_World.m_Globals.interval_per_tick);
    EXPECT_EQ(buf.IsOverflowed(), c.overflowed);
    const CBasePlayer::CommandBatch &batch = pPlayer->GetLatestCommandBatch();
    ASSERT_EQ(batch.commands.Count(), 5);
    EXPECT_EQ(batch.newCount, 3);
    EXPECT_EQ(batch.totalCount, 5);
    EXPECT_EQ(batch.droppedPackets, 2);
    EXPECT_TRUE(batch.paused);
    for (int i = 0; i < (c.overflowed ? 4 : 5); ++i) {
      const CUserCmd &got = batch.commands[4 - i];
      EXPECT_EQ(got.command_number, sent[i].command_number);
      EXPECT_EQ(got.tick_count, sent[i].tick_count);
      EXPECT_EQ(got.viewangles, sent[i].viewangles);
      EXPECT_EQ(got.GetChecksum(), sent[i].GetChecksum()) << i;
    }
    EXPECT_EQ(pPlayer->GetLastUserCommand().command_number, 24);
  }
}

// The packet the shipped client library writes, as the engine asks it (two
// backups and three new commands, the first against none), is read whole.
TEST_F(GameClientsTest, ThePacketTheClientLibraryWritesIsReadWhole) {
  CSysModule *pModule = Sys_LoadModule((fs::path(QUARN_ROOT) / "marrowfen" / "bin" / "client.dll").c_str());
  ASSERT_NE(pModule, nullptr);
  CreateInterfaceFn factory = Sys_GetFactory(pModule);
  ASSERT_NE(factory, nullptr);
  auto *pClientLibrary = static_cast<IBaseClientDLL *>(factory(CLIENT_DLL_INTERFACE_VERSION, nullptr));
  ASSERT_NE(pClientLibrary, nullptr);

  uint8_t data[512] = {};
  bf_write out(data, sizeof(data));
  int from = -1;
  for (int to = 8; to <= 12; ++to) {
    EXPECT_TRUE(pClientLibrary->WriteUsercmdDeltaToBuffer(0, &out, from, to, to >= 10));
    from = to;
  }
  CBasePlayer *pPlayer = m_World.AddPlayer(1);
  bf_read in(data, out.GetNumBytesWritten(), out.GetNumBitsWritten());
  m_pClients->ProcessUsercmds(pPlayer->edict(), &in, 3, 5, 0, false, false);
  EXPECT_FALSE(in.IsOverflowed());
  EXPECT_EQ(in.GetNumBitsLeft(), 0);
  EXPECT_EQ(pPlayer->GetLatestCommandBatch().totalCount, 5);

  // A full buffer is refused with the client's warning.
  uint8_t small[4] = {};
  bf_write full(small, sizeof(small));
  CGameWarningRecorder log;
  EXPECT_FALSE(pClientLibrary->WriteUsercmdDeltaToBuffer(0, &full, -1, 1, true));
  EXPECT_EQ(log.text, "WARNING! User command buffer overflow(-1 1), last cmd was 32 bits long\n");
  Sys_UnloadModule(pModule);
}

TEST_F(GameClientsTest, ADepartureDuringGameOverKeepsThePlayersStateButDropsItsLinks) {
  for (bool bGameOver : {false, true}) {
    SCOPED_TRACE(bGameOver ? "game over" : "in play");
    PlayerWorld world(4);
    engine = &m_Engine;
    TestRules rules;
    RulesInstalled installed(&rules);
    g_fGameOver = bGameOver;
    CBasePlayer *pPlayer = world.AddPlayer(1);
    CBaseEntity *pOwned = world.Place(new CBaseEntity, 5);
    pOwned->SetOwnerEntity(pPlayer);
    pPlayer->m_flMaxspeed = 320.0f;
    pPlayer->AddFlag(FL_AIMTARGET);

    m_pClients->ClientDisconnect(pPlayer->edict());
    EXPECT_EQ(pPlayer->m_flMaxspeed, bGameOver ? 320.0f : 0.0f);
    EXPECT_EQ((pPlayer->GetFlags() & FL_AIMTARGET) != 0, bGameOver);
    EXPECT_EQ((pPlayer->GetFlags() & (FL_DONTTOUCH | FL_NOTARGET)) != 0, !bGameOver);
    EXPECT_EQ(pPlayer->CollisionProp()->IsSolidFlagSet(FSOLID_NOT_SOLID), !bGameOver);
    EXPECT_EQ(rules.disconnects, bGameOver ? 0 : 1);
    EXPECT_EQ(pOwned->GetOwnerEntity(), nullptr) << "always let go";
  }
  engine = &m_Engine;
  m_pClients->ClientDisconnect(nullptr);
}

TEST_F(GameClientsTest, TheCommandClientCountsFromOneWithZeroForTheConsole) {
  CBasePlayer *pPlayer = m_World.AddPlayer(3);
  m_pClients->SetCommandClient(2);
  EXPECT_EQ(UTIL_GetCommandClientIndex(), 3);
  EXPECT_EQ(UTIL_GetCommandClient(), pPlayer);
  m_pClients->SetCommandClient(-1);
  EXPECT_EQ(UTIL_GetCommandClientIndex(), 0);
  EXPECT_EQ(UTIL_GetCommandClient(), nullptr);
}

TEST_F(GameClientsTest, VisibilityStartsFromTheViewEntityOrThePlayersEyes) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1, Vector(100, 0, 0));
  pPlayer->SetViewOffset(Vector(0, 0, 64));
  CBaseEntity *pCamera = m_World.Place(new CBaseEntity, 6);
  pCamera->SetAbsOrigin(Vector(-50, 0, 10));
  unsigned char pvs[8] = {};
  const struct {
    const char *what;
    edict_t *pView, *pClient;
    std::vector<std::string> calls;
    bool warned;
  } cases[] = {
      {"the player's eyes", nullptr, pPlayer->edict(), {"reset", "origin 100 64", "portals 0"}, false},
      {"a camera", pCamera->edict(), pPlayer->edict(), {"reset", "origin -50 10", "portals 0"}, false},
      {"no player", nullptr, pCamera->edict(), {"reset", "portals 0"}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    m_Engine.visibility.clear();
    CGameWarningRecorder log;
    m_pClients->ClientSetupVisibility(c.pView, c.pClient, pvs, sizeof(pvs));
    EXPECT_EQ(m_Engine.visibility, c.calls);
    EXPECT_EQ(log.text, c.warned ? "ClientSetupVisibility: No entity for edict!\n" : "");
  }

  // The set the check client sees this frame is kept for the utilities.
  ASSERT_EQ(UTIL_GetCheckClient(), pPlayer->edict());
  EXPECT_FALSE(UTIL_CheckClientHasVisibleSet());
  pvs[2] = 0x10;
  m_pClients->ClientSetupVisibility(nullptr, pPlayer->edict(), pvs, sizeof(pvs));
  EXPECT_TRUE(UTIL_CheckClientHasVisibleSet());
}

// A portal whose answer the test sets, recording what it was asked.
class TestPortal final : public CFuncAreaPortalBase {
public:
  bool UpdateVisibility(const Vector *pOrigins, int nOrigins, float fovScale, bool &bIsOpenOnClient) override {
    origins.assign(pOrigins, pOrigins + nOrigins);
    askedScale = fovScale;
    if (bClearsClientBit)
      bIsOpenOnClient = false;
    return bOpen;
  }
  bool bOpen = false;
  bool bClearsClientBit = false;
  std::vector<Vector> origins;
  float askedScale = 0.0f;
};

struct PortalDeleter {
  void operator()(TestPortal *pPortal) const { pPortal->NetworkProp()->Release(); }
};
using PortalPtr = std::unique_ptr<TestPortal, PortalDeleter>;

// Every portal is asked with the views of the client and its split-screen
// guest; the engine gets the states 512 at a time and the rest at the end;
// the player's portal bits hold version-0 portals and those whose test left
// the bit alone.
TEST_F(GameClientsTest, AreaPortalsAreAskedForTheClientsViewsAndSentInBatches) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1, Vector(100, 0, 0));
  pPlayer->SetViewOffset(Vector(0, 0, 64));
  CBasePlayer *pGuest = m_World.AddPlayer(2, Vector(-30, 0, 0));
  pGuest->SetSplitScreenPlayer(pPlayer);
  std::vector<PortalPtr> portals;
  for (int i = 0; i < 600; ++i) {
    PortalPtr pPortal(new TestPortal);
    pPortal->m_portalNumber = i < 192 ? i : -1;
    pPortal->m_iPortalVersion = i % 3 == 0 ? 0 : 1;
    pPortal->bOpen = i % 2 == 0;
    pPortal->bClearsClientBit = i % 5 == 0;
    portals.push_back(std::move(pPortal));
  }
  unsigned char pvs[8] = {};
  m_pClients->ClientSetupVisibility(nullptr, pPlayer->edict(), pvs, sizeof(pvs));

  ASSERT_EQ(m_Engine.portalBatches.size(), 2u);
  EXPECT_EQ(m_Engine.portalBatches[0].size(), 512u);
  EXPECT_EQ(m_Engine.portalBatches[1].size(), 88u);
  for (int i = 0; i < 600; ++i) {
    const auto &sent = m_Engine.portalBatches[i / 512][size_t(i % 512)];
    EXPECT_EQ(sent.first, i < 192 ? i : -1) << i;
    EXPECT_EQ(sent.second, i % 2 == 0 ? 1 : 0) << i;
  }
  EXPECT_EQ(portals[7]->origins, (std::vector<Vector>{Vector(100, 0, 64), Vector(-30, 0, 0)}));
  EXPECT_EQ(portals[7]->askedScale, 1.0f);
  for (int i = 0; i < 192; ++i) {
    const bool expected = i % 3 == 0 || i % 5 != 0;
    EXPECT_EQ((pPlayer->GetAreaPortalBits()[i >> 3] >> (i & 7)) & 1, expected ? 1 : 0) << i;
  }

  // A portal numbered past the client's bits ends the process.
  portals.clear();
  PortalPtr pTooLarge(new TestPortal);
  pTooLarge->m_portalNumber = 192;
  EXPECT_DEATH(m_pClients->ClientSetupVisibility(nullptr, pPlayer->edict(), pvs, sizeof(pvs)),
               "ClientSetupVisibility: portal number \\(192\\) too large");
}

TEST_F(GameClientsTest, PlayerQuestionsAnswerForNoPlayer) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1, Vector(8, 0, 0));
  pPlayer->SetViewOffset(Vector(0, 0, 64));
  EXPECT_EQ(m_pClients->GetPlayerState(pPlayer->edict()), &pPlayer->pl);
  EXPECT_EQ(m_pClients->GetPlayerState(nullptr), nullptr);
  Vector ear(1, 1, 1);
  m_pClients->ClientEarPosition(pPlayer->edict(), &ear);
  EXPECT_EQ(ear, Vector(8, 0, 64));
  m_pClients->ClientEarPosition(nullptr, &ear);
  EXPECT_EQ(ear, Vector(0, 0, 0));
  int nEntity = -1;
  EXPECT_EQ(m_pClients->GetReplayDelay(nullptr, nEntity), 0);
  char report[64] = "start\n";
  m_pClients->GetBugReportInfo(report, sizeof(report));
  EXPECT_STREQ(report, "start\n") << "nothing picked";
}

TEST(GameEnts, AFreedEdictsEntityIsRemovedAtOnce) {
  PlayerWorld world(1);
  auto *pEnts = Served<IServerGameEnts>(INTERFACEVERSION_SERVERGAMEENTS);
  ASSERT_NE(pEnts, nullptr);
  CBaseEntity *pEntity = world.Place(new CBaseEntity, 7);
  edict_t *pEdict = pEntity->edict();
  const CBaseHandle handle = pEntity->GetRefEHandle();
  EXPECT_EQ(pEnts->EdictToBaseEntity(pEdict), pEntity);
  EXPECT_EQ(pEnts->BaseEntityToEdict(pEntity), pEdict);
  pEnts->FreeContainingEntity(pEdict);
  EXPECT_EQ(gEntList.LookupEntity(handle), nullptr);
  EXPECT_EQ(pEdict->m_pUnk, nullptr);
  EXPECT_EQ(pEnts->EdictToBaseEntity(pEdict), nullptr);
  EXPECT_EQ(pEnts->BaseEntityToEdict(nullptr), nullptr);
  pEnts->FreeContainingEntity(pEdict); // nothing left to free
}

} // namespace
