// The voice game manager: the clients' voice commands, the mask update and
// its pace, and what the engine's voice server is told.
#include "voice/voice_gamemgr.h"

#include "../../../basis1/convar_fixture.h"
#include "../../warning_recorder.h"
#include "../entity/entity_slots.h"
#include "gameinterface/engineinterfaces.h"

#include "basis1/ccommand.h"
#include "ivoiceserver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingVoiceServer final : public IVoiceServer {
public:
  bool GetClientListening(int, int) override { return false; }
  bool SetClientListening(int a, int b, bool bListen) override {
    listening[{a, b}] = bListen;
    return true;
  }
  bool SetClientProximity(int a, int b, bool bProximity) override {
    proximity[{a, b}] = bProximity;
    return true;
  }
  std::map<std::pair<int, int>, bool> listening, proximity;
};

// Everyone hears everyone; player 2's voice carries by proximity.
class EveryoneHelper final : public IVoiceGameMgrHelper {
public:
  bool CanPlayerHearPlayer(CBaseEntity *, CBaseEntity *pTalker, bool &bProximity) override {
    bProximity = pTalker->entindex() == 2;
    return true;
  }
};

class TestVoiceMgr final : public CVoiceGameMgr {
public:
  std::vector<CBaseEntity *> players; // slot n is players[n - 1]; null: empty slot
  std::vector<std::string> sent;

protected:
  CBaseEntity *PlayerInSlot(int iSlot) override {
    return iSlot >= 1 && iSlot <= int(players.size()) ? players[size_t(iSlot - 1)] : nullptr;
  }
  void SendRequestState(CBaseEntity *pPlayer) override {
    sent.push_back("RequestState to " + std::to_string(pPlayer->entindex()));
  }
  void SendVoiceMask(CBaseEntity *pPlayer, const CPlayerBitVec &canHear, const CPlayerBitVec &mute,
                     bool bEnabled) override {
    char text[128];
    snprintf(text, sizeof(text), "VoiceMask to %d: %x %x %x %x %d", pPlayer->entindex(), canHear.m_Words[0],
             mute.m_Words[0], canHear.m_Words[1], mute.m_Words[1], bEnabled ? 1 : 0);
    sent.push_back(text);
  }
};

bool Command(CVoiceGameMgr &mgr, CBaseEntity *pPlayer, const char *pLine) {
  CCommand args;
  args.Tokenize(pLine);
  return mgr.ClientCommand(pPlayer, args);
}

struct VoiceWorld {
  VoiceWorld(int nPlayers) {
    VoiceGameMgr_ResetMasks();
    g_pVoiceServer = &voice;
    for (int i = 0; i < nPlayers; ++i)
      mgr.players.push_back(slots.Networked());
    mgr.Init(&helper, 32);
  }
  ~VoiceWorld() { g_pVoiceServer = nullptr; }
  EntitySlots slots;
  RecordingVoiceServer voice;
  EveryoneHelper helper;
  TestVoiceMgr mgr;
};

TEST(VoiceGameMgr, CommandsSetMasksAndVoiceBits) {
  VoiceWorld world(2);
  CBaseEntity *p1 = world.mgr.players[0];
  struct Case {
    const char *line;
    bool handled;
  } cases[] = {{"vban", false},   {"VModEnable", false},  {"vban 1 2 3", true},
               {"VBAN zz", true}, {"vmodenable 7", true}, {"say hello", false}};
  for (const Case &c : cases)
    EXPECT_EQ(Command(world.mgr, p1, c.line), c.handled) << c.line;
  // "zz" reads as 0: the last vban left word 0 clear and word 1 as it was.
  EXPECT_FALSE(world.mgr.PlayerHasBlockedPlayer(1, 1));
  ASSERT_TRUE(Command(world.mgr, p1, "vban 3 80000000"));
  EXPECT_TRUE(world.mgr.PlayerHasBlockedPlayer(1, 1));
  EXPECT_TRUE(world.mgr.PlayerHasBlockedPlayer(2, 1));
  EXPECT_FALSE(world.mgr.PlayerHasBlockedPlayer(3, 1));
  EXPECT_FALSE(world.mgr.PlayerHasBlockedPlayer(64, 1)) << "beyond the 33 slots";
  EXPECT_FALSE(world.mgr.PlayerHasBlockedPlayer(1, 2)) << "masks are per listener";
  // A command from outside the slots is taken and ignored.
  EXPECT_TRUE(Command(world.mgr, nullptr, "vban 1"));
}

TEST(VoiceGameMgr, UpdateRunsEveryThreeTenthsOfASecond) {
  VoiceWorld world(2);
  CBaseEntity *p1 = world.mgr.players[0];
  world.mgr.ClientConnected(p1);
  Command(world.mgr, world.mgr.players[1], "VModEnable 1");
  world.mgr.Update(0.1);
  world.mgr.Update(0.1);
  EXPECT_TRUE(world.mgr.sent.empty()) << "0.2 s gathered";
  world.mgr.Update(0.1);
  const std::vector<std::string> expected = {"RequestState to 1", "VoiceMask to 2: 3 0 0 0 1"};
  EXPECT_EQ(world.mgr.sent, expected)
      << "player 1's voice is off: it hears nobody, and nothing changed for it";
  EXPECT_FALSE(world.voice.listening.at({1, 2}));
  EXPECT_TRUE(world.voice.listening.at({2, 1}));
  EXPECT_TRUE(world.voice.proximity.at({2, 2}));
  EXPECT_FALSE(world.voice.proximity.at({2, 1}));
  EXPECT_EQ(world.voice.proximity.count({1, 2}), 0u) << "proximity only for pairs that hear";

  // Nothing changed: no message at the next update; a mute sends the masks.
  world.mgr.sent.clear();
  world.mgr.Update(0.3);
  EXPECT_TRUE(world.mgr.sent.empty());
  Command(world.mgr, world.mgr.players[1], "vban 1");
  world.mgr.Update(0.3);
  EXPECT_EQ(world.mgr.sent, std::vector<std::string>{"VoiceMask to 2: 3 1 0 0 1"});
  EXPECT_FALSE(world.voice.listening.at({2, 1})) << "muted";
  // A reconnect clears what was sent, so the masks go again.
  world.mgr.sent.clear();
  world.mgr.ClientConnected(world.mgr.players[1]);
  world.mgr.Update(0.3);
  EXPECT_EQ(world.mgr.sent, (std::vector<std::string>{"RequestState to 2", "VoiceMask to 2: 3 1 0 0 1"}));
}

TEST(VoiceGameMgr, AtMostThirtyThreeSlots) {
  VoiceWorld world(1);
  world.mgr.Init(&world.helper, 64);
  EXPECT_EQ(world.mgr.PlayerCount(), 33);
  world.mgr.Init(&world.helper, 4);
  EXPECT_EQ(world.mgr.PlayerCount(), 4);
}

// With the console variables registered, in a process of its own.
void AllTalkAndDebugScenario() {
  g_pCVar = TestCvarService();
  ConVar_Register();
  g_pCVar->FindVar("sv_alltalk")->SetValue(1);
  g_pCVar->FindVar("voice_serverdebug")->SetValue(1);
  {
    VoiceWorld world(3);
    CGameWarningRecorder log;
    Command(world.mgr, world.mgr.players[0], "vban 1 2 3");
    EXPECT_NE(log.text.find("CVoiceGameMgr::ClientCommand: vban (0x1) from 0\n"
                            "CVoiceGameMgr::ClientCommand: vban (0x2) from 0\n"
                            "CVoiceGameMgr::ClientCommand: invalid index (3)\n"),
              std::string::npos)
        << log.text;
    Command(world.mgr, world.mgr.players[0], "VModEnable 1");
    Command(world.mgr, world.mgr.players[1], "VModEnable 1");
    EXPECT_NE(log.text.find("CVoiceGameMgr::ClientCommand: VModEnable (1)\n"), std::string::npos);
    world.mgr.Update(0.3);
    // Player 1 muted itself (bit 0) and nobody else; with all-talk it hears
    // 2 and 3, player 2 hears all three, player 3 (voice off) nobody.
    for (auto [pair, heard] : std::map<std::pair<int, int>, bool>{{{1, 1}, false},
                                                                  {{1, 2}, true},
                                                                  {{1, 3}, true},
                                                                  {{2, 1}, true},
                                                                  {{2, 3}, true},
                                                                  {{3, 1}, false},
                                                                  {{3, 2}, false}})
      EXPECT_EQ(world.voice.listening.at(pair), heard) << pair.first << " hears " << pair.second;
    EXPECT_FALSE(world.voice.proximity.at({2, 2})) << "all-talk leaves proximity clear";
  }
  _exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(VoiceGameMgr, AllTalkAndDebugLines) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AllTalkAndDebugScenario(), ::testing::ExitedWithCode(0), "");
}

} // namespace
