// The shipped dedicated server runs the map's entity I/O: boxroom's
// logic_auto fires "OnMapSpawn" when the level starts, the event queue
// holds the delayed "Open" for door1, and it is delivered once it is due.
// A server runs game ticks only with a client slot in use and several
// players allowed, so the run starts the broadcast relay, whose own client
// takes a slot.
#include "free_port.h"
#include "shipped_game.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BlackboxMapEvents : public ShippedGameTest {};

TEST_F(BlackboxMapEvents, TheMapSpawnOutputReachesTheDoorThroughTheEventQueue) {
  // Half a second in, the event waits in the queue; three seconds later it
  // has been delivered. Game time follows the clock from 1.0 at the start.
  auto frames = [](const std::string &label, const char *seconds) {
    return "Test_StartLoop " + label + "\nTest_RunFrame\nTest_LoopForNumSeconds " + label + " " + seconds +
           "\n";
  };
  WriteTreeFile("marrowfen/testscripts/door_event.txt", frames("before", "0.5") + "dumpeventqueue\n" +
                                                            frames("after", "3") + "dumpeventqueue\nquit\n");
  GameRunOptions options;
  options.m_Program = kDedicatedServer;
  options.m_bOneOutput = true;
  const GameRun run = RunWithArgs({"-nomessagebox", "-port", std::to_string(FreeUdpPort()), "-testscript",
                                   "door_event.txt", "+developer", "2", "+sv_hibernate_when_empty", "0",
                                   "+tv_enable", "1", "+maxplayers", "2", "+map", "boxroom"},
                                  options);
  ASSERT_EQ(run.m_nExitCode, 0) << run;
  const std::string output = run.Output();

  // 0.2 s after the level starts at 1.0, the output queues "Open" 2 s ahead.
  const size_t fired = output.find("(1.20) output: (logic_auto,) -> (door1,Open,2.0)()\n");
  const size_t queued = output.find(
      "   (3.20) Target: 'door1', Input: 'Open', Parameter ''. Activator: 'None', Caller 'logic_auto'.");
  // The door's class has no "Open" of its own yet: the entity receives the
  // input and reports it unhandled.
  const size_t delivered = output.find("unhandled input: (Open) -> (func_door,door1)\n");
  const size_t emptyAfter = output.find("Finished dump.", queued);
  ASSERT_NE(fired, std::string::npos) << run;
  ASSERT_NE(queued, std::string::npos) << "due 2 s after it fired: " << run;
  ASSERT_NE(delivered, std::string::npos) << run;
  EXPECT_LT(fired, queued) << run;
  EXPECT_LT(queued, delivered) << run;
  // Delivered once, and the queue is empty afterwards.
  EXPECT_EQ(output.find("unhandled input: (Open)", delivered + 1), std::string::npos) << run;
  EXPECT_EQ(output.find("Target: 'door1'", delivered), std::string::npos) << run;
  EXPECT_NE(output.find("Finished dump.", emptyAfter + 1), std::string::npos) << run;
  EXPECT_EQ(output.find("target entity not found"), std::string::npos) << run;
}

} // namespace
