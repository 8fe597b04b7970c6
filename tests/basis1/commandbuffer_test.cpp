// The command buffer: splitting text into commands, ordering by due tick,
// batches, limits and hostile text.
#include "basis1/commandbuffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs one batch of n ticks and returns the command lines handed out.
std::vector<std::string> RunBatch(CCommandBuffer &buffer, int ticks = 1) {
  std::vector<std::string> lines;
  buffer.BeginProcessingCommands(ticks);
  while (buffer.DequeueNextCommand())
    lines.push_back(buffer.GetCommand().GetCommandString());
  buffer.EndProcessingCommands();
  return lines;
}

using Lines = std::vector<std::string>;

TEST(CCommandBuffer, SplitsTextIntoCommands) {
  struct Case {
    const char *text;
    Lines commands;
  };
  const Case cases[] = {
      {"echo \"a;b\"; echo c", {"echo \"a;b\"", " echo c"}},
      {"echo a // x; echo b\necho c", {"echo a ", "echo c"}},
      {"echo \"a\nb\"", {"echo \"a", "b\""}},
      {"echo \"//not a comment\"", {"echo \"//not a comment\""}},
      {"one\n\n;;two;", {"one", "two"}},
      {"   \n// only a comment\n\"\" skipped", {}},
      {"last without end", {"last without end"}},
  };
  for (const Case &c : cases) {
    CCommandBuffer buffer;
    EXPECT_TRUE(buffer.AddText(c.text)) << c.text;
    EXPECT_EQ(RunBatch(buffer), c.commands) << c.text;
  }

  CCommandBuffer buffer;
  buffer.AddText("echo \"a;b\"; echo c");
  buffer.BeginProcessingCommands(1);
  ASSERT_TRUE(buffer.DequeueNextCommand());
  EXPECT_EQ(buffer.GetCommand().ArgC(), 2);
  EXPECT_STREQ(buffer.GetCommand().Arg(1), "a;b");
  buffer.EndProcessingCommands();
}

TEST(CCommandBuffer, CommandOf511CharactersIsRefused) {
  CCommandBuffer buffer;
  const std::string ok = "echo " + std::string(505, 'x');
  EXPECT_TRUE(buffer.AddText(ok.c_str()));
  EXPECT_EQ(RunBatch(buffer), Lines{ok});

  const std::string tooLong = ok + "x";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(buffer.AddText(("first;" + tooLong + ";after").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING: Command too long... ignoring!\n" + tooLong + ";after\n");
  // What came before stays; what came after is not queued.
  EXPECT_EQ(RunBatch(buffer), Lines{"first"});
}

TEST(CCommandBuffer, DelayedCommandRunsInItsTick) {
  CCommandBuffer buffer;
  buffer.AddText("later", 2);
  buffer.AddText("now");
  EXPECT_EQ(RunBatch(buffer), Lines{"now"});
  EXPECT_EQ(RunBatch(buffer), Lines{});
  EXPECT_EQ(RunBatch(buffer), Lines{"later"});
  EXPECT_EQ(buffer.GetCurrentTick(), 3);
}

TEST(CCommandBuffer, TextAddedWhileRunningRunsNext) {
  CCommandBuffer buffer;
  buffer.AddText("a;b;c");
  buffer.AddText("tomorrow", 1);
  buffer.BeginProcessingCommands(1);
  Lines order;
  while (buffer.DequeueNextCommand()) {
    const std::string line = buffer.GetCommand().GetCommandString();
    order.push_back(line);
    if (line == "a")
      buffer.AddText("x;y");
    if (line == "x")
      buffer.AddText("z");
  }
  buffer.EndProcessingCommands();
  EXPECT_EQ(order, (Lines{"a", "x", "z", "y", "b", "c"}));
  EXPECT_EQ(RunBatch(buffer), Lines{"tomorrow"});
}

TEST(CCommandBuffer, EqualTicksKeepTheirOrder) {
  CCommandBuffer buffer;
  buffer.AddText("late1", 3);
  buffer.AddText("early", 1);
  buffer.AddText("late2", 3);
  EXPECT_EQ(RunBatch(buffer, 5), (Lines{"early", "late1", "late2"}));
}

TEST(CCommandBuffer, WaitIsACommandUnlessEnabled) {
  CCommandBuffer buffer;
  buffer.AddText("wait; a");
  EXPECT_EQ(RunBatch(buffer), (Lines{"wait", " a"}));

  buffer.SetWaitEnabled(true);
  buffer.SetWaitDelay(1);
  buffer.AddText("a; WAIT 2; b; wait; c; wait -5; d");
  EXPECT_EQ(RunBatch(buffer), Lines{"a"});
  EXPECT_EQ(RunBatch(buffer), Lines{});
  EXPECT_EQ(RunBatch(buffer), Lines{" b"});
  // A negative wait does not move commands back.
  EXPECT_EQ(RunBatch(buffer), (Lines{" c", " d"}));
}

TEST(CCommandBuffer, OverdueCommandsAreSkipped) {
  CCommandBuffer buffer;
  buffer.AddText("a;b");
  buffer.AddText("c", 1);
  buffer.BeginProcessingCommands(1);
  ASSERT_TRUE(buffer.DequeueNextCommand());
  testing::internal::CaptureStderr();
  buffer.EndProcessingCommands();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Skipping command b\n");
  EXPECT_EQ(RunBatch(buffer), Lines{"c"});
}

TEST(CCommandBuffer, FullAreaRefusesAndRecovers) {
  CCommandBuffer buffer;
  const std::string command = std::string(99, 'x');
  int added = 0;
  while (buffer.AddText(command.c_str()))
    ++added;
  // 100 bytes per command in an 8192-byte area.
  EXPECT_EQ(added, 81);
  EXPECT_EQ(buffer.GetCommandCount(), 81);

  // Handing some out frees their room once the area is compacted.
  buffer.BeginProcessingCommands(1);
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(buffer.DequeueNextCommand());
  EXPECT_TRUE(buffer.AddText("late"));
  int more = 0;
  while (buffer.AddText(command.c_str()))
    ++more;
  EXPECT_EQ(more, 10);
  int handed = 0;
  while (buffer.DequeueNextCommand())
    ++handed;
  buffer.EndProcessingCommands();
  EXPECT_EQ(handed, 82);
  EXPECT_EQ(buffer.GetCommandCount(), 0);
}

TEST(CCommandBuffer, NoBatchWithoutTicks) {
  CCommandBuffer buffer;
  buffer.AddText("a");
  buffer.BeginProcessingCommands(0);
  EXPECT_FALSE(buffer.IsProcessingCommands());
  EXPECT_FALSE(buffer.DequeueNextCommand());
  EXPECT_EQ(RunBatch(buffer), Lines{"a"});
}

// Hostile text: every command handed out is a valid tokenized line and the
// buffer never runs past its area.
TEST(CCommandBuffer, SurvivesRandomInput) {
  std::mt19937 rng(77);
  const char alphabet[] = "ab \"\t;/\n(){}':w";
  CCommandBuffer buffer;
  buffer.SetWaitEnabled(true);
  testing::internal::CaptureStderr();
  for (int round = 0; round < 1000; ++round) {
    std::string text(rng() % 900, 0);
    for (char &c : text)
      c = rng() % 3 ? alphabet[rng() % (sizeof(alphabet) - 1)] : char(1 + rng() % 255);
    buffer.AddText(text.c_str(), int(rng() % 3));
    if (rng() % 2) {
      buffer.BeginProcessingCommands(1 + int(rng() % 2));
      while (buffer.DequeueNextCommand()) {
        const CCommand &command = buffer.GetCommand();
        ASSERT_LE(command.ArgC(), 64);
        ASSERT_LT(strlen(command.GetCommandString()), 511u);
        if (rng() % 8 == 0)
          buffer.AddText("nested;call");
      }
      buffer.EndProcessingCommands();
    }
  }
  testing::internal::GetCapturedStderr();
}

} // namespace
