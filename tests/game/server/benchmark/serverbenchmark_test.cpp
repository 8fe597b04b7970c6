// The server benchmark: the fatal start without a hook, the countdown, the
// run's ticks and checkpoints, its random stream and the results.
#include "benchmark/serverbenchmark.h"

#include "gameinterface/gameinterface.h"
#include "globalvars.h"

#include "../../warning_recorder.h"
#include "basis0/icommandline.h"

#include <gtest/gtest.h>
#include <string>

namespace {

double s_flClock = 0.0;
double TestClock() { return s_flClock; }

class CountingHook final : public CServerBenchmarkHook {
public:
  void OnRunStart() override { ++starts; }
  void OnRunTick() override { ++ticks; }
  void CollectPhysicsModels(CUtlVector<const char *> &models) override {
    models.AddToTail("models/crate.mdl");
  }
  void OnRunCheckpoint() override { ++checkpoints; }
  int starts = 0, ticks = 0, checkpoints = 0;
};

class ServerBenchmark : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = gpGlobals;
    gpGlobals = &m_Globals;
    ServerBenchmark_SetClock(TestClock);
    s_flClock = 100.0;
  }
  void TearDown() override {
    CommandLine()->CreateCmdLine("");
    g_pServerBenchmark->CheckCommandLineStart(); // ends any run
    ServerBenchmark_SetClock(nullptr);
    gpGlobals = m_pSaved;
  }
  CGlobalVars m_Globals;
  CGlobalVars *m_pSaved = nullptr;
};

TEST_F(ServerBenchmark, CommandLineStartWithoutAHookIsFatal) {
  ASSERT_EQ(g_pServerBenchmarkHook, nullptr) << "this game supplies no hook";
  CommandLine()->CreateCmdLine("game -sv_benchmark");
  EXPECT_DEATH(g_pServerBenchmark->CheckCommandLineStart(),
               "This game doesn't support server benchmarks \\(no CServerBenchmarkHook found\\)\\.");
}

TEST_F(ServerBenchmark, WithoutTheSwitchNothingStarts) {
  CountingHook hook;
  CommandLine()->CreateCmdLine("game");
  EXPECT_FALSE(g_pServerBenchmark->CheckCommandLineStart());
  g_pServerBenchmark->AdvanceRun();
  EXPECT_EQ(hook.starts, 0);
  EXPECT_FALSE(g_pServerBenchmark->RunActive());
}

TEST_F(ServerBenchmark, CountsDownRunsTheTicksAndPrintsResults) {
  CountingHook hook;
  CommandLine()->CreateCmdLine("game -sv_benchmark");
  CGameWarningRecorder log;
  ASSERT_TRUE(g_pServerBenchmark->CheckCommandLineStart());
  EXPECT_EQ(hook.starts, 1);
  EXPECT_FALSE(g_pServerBenchmark->RunActive());

  // Frames every 0.25 s through the three-second countdown.
  for (int i = 0; i < 12; ++i, s_flClock += 0.25)
    g_pServerBenchmark->AdvanceRun();
  for (const char *line : {"Starting benchmark in 3 seconds...\n", "Starting benchmark in 2 seconds...\n",
                           "Starting benchmark in 1 seconds...\n"}) {
    const size_t at = log.text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(log.text.find(line, at + 1), std::string::npos) << "printed once: " << line;
  }
  EXPECT_EQ(log.text.find("Starting benchmark!"), std::string::npos);

  m_Globals.tickcount = 500;
  g_pServerBenchmark->AdvanceRun();
  EXPECT_NE(log.text.find("Starting benchmark!\n"), std::string::npos);
  EXPECT_TRUE(g_pServerBenchmark->RunActive());
  EXPECT_EQ(g_pServerBenchmark->TicksSinceRunStart(), 0);

  // The default run: 3300 ticks.
  for (int t = 1; t <= 3300; ++t) {
    m_Globals.tickcount = 500 + t;
    s_flClock += 0.01;
    g_pServerBenchmark->AdvanceRun();
  }
  EXPECT_EQ(hook.ticks, 3300);
  EXPECT_EQ(hook.checkpoints, 22) << "every 50 ticks, at most 22";
  EXPECT_FALSE(g_pServerBenchmark->RunActive());
  EXPECT_NE(log.text.find("Benchmark: "), std::string::npos);
  EXPECT_NE(log.text.find("------------------ SERVER BENCHMARK RESULTS ------------------\n"
                          "Total time          : 33.00 seconds\n"
                          "Num ticks simulated : 3300\n"
                          "Ticks per second    : 100.00\n"
                          "Benchmark CRC       : 0\n"),
            std::string::npos)
      << log.text;
  EXPECT_EQ(g_pServerBenchmark->TicksSinceRunStart(), 3800) << "the tick count once idle";
}

TEST_F(ServerBenchmark, RandomFloatsAreWholeNumbersFromTheOwnStream) {
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(g_pServerBenchmark->RunRandomFloat(-0.5f, 0.5f), 0.0f);
  const float f = g_pServerBenchmark->RunRandomFloat(-10.7f, 10.7f);
  EXPECT_EQ(f, float(int(f)));
  EXPECT_GE(f, -10.0f);
  EXPECT_LE(f, 10.0f);
}

TEST_F(ServerBenchmark, LocalRunPlayerOnlyWhileARunIsUnderWay) {
  EXPECT_FALSE(g_pServerBenchmark->IsLocalRunPlayer(nullptr));
}

} // namespace
