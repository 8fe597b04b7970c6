// The shipped dedicated server runs the map's entity I/O: boxroom's
// logic_auto fires "OnMapSpawn" when the level starts, the event queue
// holds the delayed "Open" for door1, and it is delivered once it is due.
// A server runs game ticks only with a client slot in use and several
// players allowed, so the run starts the broadcast relay, whose own client
// takes a slot. "host_framerate" (a cheat) makes every frame one tick.
#include "free_port.h"
#include "shipped_game.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

class BlackboxMapEvents : public ShippedGameTest {};

TEST_F(BlackboxMapEvents, TheMapSpawnOutputReachesTheDoorThroughTheEventQueue) {
  // From the relay's arrival, 200 ticks with the queue dumped after each.
  WriteTreeFile("marrowfen/testscripts/door_event.txt", "Test_WaitForCheckPoint client_connected once\n"
                                                        "Test_StartLoop ticks\n"
                                                        "Test_RunFrame\n"
                                                        "dumpeventqueue\n"
                                                        "Test_LoopCount ticks 200\n"
                                                        "quit\n");
  const int nPort = FreeUdpPort();
  int nRelayPort = FreeUdpPort();
  while (nRelayPort == nPort)
    nRelayPort = FreeUdpPort();
  GameRunOptions options;
  options.m_Program = kDedicatedServer;
  options.m_bOneOutput = true;
  const GameRun run = RunWithArgs({"-nomessagebox",
                                   "-port",
                                   std::to_string(nPort),
                                   "-testscript",
                                   "door_event.txt",
                                   "+developer",
                                   "2",
                                   "+sv_hibernate_when_empty",
                                   "0",
                                   "+tv_port",
                                   std::to_string(nRelayPort),
                                   "+tv_enable",
                                   "1",
                                   "+maxplayers",
                                   "2",
                                   "+sv_cheats",
                                   "1",
                                   "+host_framerate",
                                   "0.015",
                                   "+map",
                                   "boxroom"},
                                  options);
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::string output = run.Output();

  // 0.2 s after the level starts at 1.0, the output queues "Open" 2 s ahead.
  const size_t fired = output.find("(1.20) output: (logic_auto,) -> (door1,Open,2.0)()\n");
  ASSERT_NE(fired, std::string::npos) << run;
  // The door's class has no "Open" of its own yet: the entity receives the
  // input and reports it unhandled, once.
  const std::string kDelivered = "unhandled input: (Open) -> (func_door,door1)\n";
  const size_t delivered = output.find(kDelivered);
  ASSERT_NE(delivered, std::string::npos) << run;
  EXPECT_EQ(output.find(kDelivered, delivered + 1), std::string::npos) << run;
  EXPECT_EQ(output.find("target entity not found"), std::string::npos) << run;

  // Every dump after the firing holds the event until it is due, and none
  // after; the delivery lies between the last that holds it and the first
  // that does not.
  const std::string kDump = "Dumping event queue. Current time is: ";
  const std::string kEvent =
      "   (3.20) Target: 'door1', Input: 'Open', Parameter ''. Activator: 'None', Caller 'logic_auto'.";
  int nWaiting = 0, nAfter = 0;
  for (size_t at = output.find(kDump, fired); at != std::string::npos; at = output.find(kDump, at + 1)) {
    const double now = atof(output.c_str() + at + kDump.size());
    const size_t end = output.find("Finished dump.", at);
    ASSERT_NE(end, std::string::npos) << run;
    const bool bHolds = output.substr(at, end - at).find(kEvent) != std::string::npos;
    if (now < 3.19) {
      EXPECT_TRUE(bHolds) << "at " << now << ": " << run;
      EXPECT_LT(at, delivered) << run;
      ++nWaiting;
    } else if (now > 3.21) {
      EXPECT_FALSE(bHolds) << "at " << now << ": " << run;
      EXPECT_GT(at, delivered) << run;
      ++nAfter;
    }
  }
  EXPECT_GT(nWaiting, 100) << run;
  EXPECT_GT(nAfter, 10) << run;
}

} // namespace
