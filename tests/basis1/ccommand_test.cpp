// The command-line tokenizer: splitting, the argument string, limits.
#include "basis1/ccommand.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct TokenizeCase {
  const char *line;
  std::vector<std::string> args;
  const char *argS;
};

TEST(CCommand, TokenizesLines) {
  const TokenizeCase cases[] = {
      {"bind w +forward", {"bind", "w", "+forward"}, "w +forward"},
      {"say (hello)", {"say", "(", "hello", ")"}, "(hello)"},
      {"foo:bar", {"foo", ":", "bar"}, ":bar"},
      {"kick PLEXO_0:1:23", {"kick", "PLEXO_0", ":", "1", ":", "23"}, "PLEXO_0:1:23"},
      {"echo \"hello world\" more", {"echo", "hello world", "more"}, "\"hello world\" more"},
      {"echo a;b", {"echo", "a;b"}, "a;b"},
      {"echo a // the rest", {"echo", "a"}, "a // the rest"},
      {"echo // nothing", {"echo"}, ""},
      {"\"x\"y", {"x", "y"}, "y"},
      {"a \"\"", {"a", ""}, "\"\""},
      {"a \"open", {"a", "open"}, "\"open"},
      {"  a   b  ", {"a", "b"}, "b  "},
      {"{a}", {"{", "a", "}"}, "a}"},
      {"'q'", {"'", "q", "'"}, "q'"},
      {"", {}, ""},
      {"   ", {}, ""},
  };
  for (const TokenizeCase &c : cases) {
    CCommand command;
    ASSERT_TRUE(command.Tokenize(c.line)) << c.line;
    ASSERT_EQ(command.ArgC(), int(c.args.size())) << c.line;
    for (int i = 0; i < command.ArgC(); ++i)
      EXPECT_EQ(command.Arg(i), c.args[size_t(i)]) << c.line << " arg " << i;
    EXPECT_STREQ(command.ArgS(), c.argS) << c.line;
    EXPECT_STREQ(command.GetCommandString(), command.ArgC() ? c.line : "") << c.line;
  }
}

TEST(CCommand, ArgumentsOutsideTheRangeAreEmpty) {
  CCommand command;
  ASSERT_TRUE(command.Tokenize("one two"));
  EXPECT_STREQ(command.Arg(-1), "");
  EXPECT_STREQ(command.Arg(2), "");
  EXPECT_STREQ(command[1], "two");
  CCommand empty;
  EXPECT_EQ(empty.ArgC(), 0);
  EXPECT_STREQ(empty.Arg(0), "");
  EXPECT_EQ(empty.ArgV(), nullptr);
}

TEST(CCommand, LongestLineIs510Characters) {
  CCommand command;
  std::string line = "echo " + std::string(505, 'x');
  ASSERT_EQ(line.size(), 510u);
  EXPECT_TRUE(command.Tokenize(line.c_str()));
  EXPECT_EQ(command.ArgC(), 2);
  EXPECT_EQ(std::string(command.Arg(1)), std::string(505, 'x'));

  line += 'x';
  testing::internal::CaptureStderr();
  EXPECT_FALSE(command.Tokenize(line.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "CCommand::Tokenize: Encountered command which overflows the tokenizer buffer.. Skipping!\n");
  EXPECT_EQ(command.ArgC(), 0);
  EXPECT_FALSE(command.Tokenize(nullptr));
}

TEST(CCommand, ArgumentsClampAt64) {
  for (int count : {63, 64, 70}) {
    std::string line;
    for (int i = 0; i < count; ++i)
      line += "a ";
    CCommand command;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(command.Tokenize(line.c_str()));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(command.ArgC(), count < 64 ? count : 64);
    EXPECT_EQ(warnings, count < 64
                            ? ""
                            : "CCommand::Tokenize: Encountered command which overflows the argument buffer.. "
                              "Clamped!\n")
        << count;
  }
}

TEST(CCommand, OverflowingTheArgumentAreaRefusesTheLine) {
  // 32 words each followed by a break character: 480 characters of line,
  // but 544 bytes of arguments with their terminators.
  std::string line;
  for (int i = 0; i < 32; ++i)
    line += std::string(14, 'a') + "(";
  CCommand command;
  EXPECT_FALSE(command.Tokenize(line.c_str()));
  EXPECT_EQ(command.ArgC(), 0);
  EXPECT_STREQ(command.GetCommandString(), "");
}

TEST(CCommand, FindArgReturnsTheFollowingArgument) {
  CCommand command;
  ASSERT_TRUE(command.Tokenize("run -game hl -windowed"));
  EXPECT_STREQ(command.FindArg("-GAME"), "hl");
  EXPECT_STREQ(command.FindArg("-windowed"), "");
  EXPECT_EQ(command.FindArg("-missing"), nullptr);
  // The first argument is not searched.
  EXPECT_EQ(command.FindArg("run"), nullptr);
}

TEST(CCommand, BuildsFromReadyArguments) {
  const char *argv[] = {"say", "hello there", "x"};
  CCommand command(3, argv);
  EXPECT_EQ(command.ArgC(), 3);
  EXPECT_STREQ(command.Arg(1), "hello there");
  EXPECT_STREQ(command.GetCommandString(), "say \"hello there\" x");
  // The argument string starts after the first argument's own length.
  EXPECT_STREQ(command.ArgS(), " \"hello there\" x");

  // Arguments beyond the line's room are dropped, not written past it.
  std::string big(300, 'b');
  const char *tooMany[] = {"a", big.c_str(), big.c_str()};
  CCommand clamped(3, tooMany);
  EXPECT_EQ(clamped.ArgC(), 2);
}

TEST(CCommand, CustomBreakSetAndCopies) {
  CCommand command;
  ASSERT_TRUE(command.Tokenize("a(b)"));
  EXPECT_EQ(command.ArgC(), 4);
  CCommand copy = command;
  EXPECT_STREQ(copy.Arg(1), "(");
  EXPECT_STREQ(copy.ArgS(), "(b)");
  EXPECT_NE(copy.Arg(0), command.Arg(0));
}

// Any bytes: the tokenizer stays inside its buffers and within its limits.
TEST(CCommand, SurvivesRandomInput) {
  std::mt19937 rng(1234);
  const char alphabet[] = "ab \"\t;/(){}':\n\r\x01\x7f\xff";
  testing::internal::CaptureStderr();
  for (int round = 0; round < 3000; ++round) {
    std::string line(rng() % 600, 0);
    for (char &c : line)
      c = rng() % 4 ? alphabet[rng() % (sizeof(alphabet) - 1)] : char(1 + rng() % 255);
    CCommand command;
    const bool ok = command.Tokenize(line.c_str());
    // Short lines may still overflow the argument area, which empties it.
    if (line.size() >= 511 || !ok) {
      ASSERT_EQ(command.ArgC(), 0);
    }
    ASSERT_LE(command.ArgC(), 64);
    size_t total = 0;
    for (int i = 0; i < command.ArgC(); ++i)
      total += strlen(command.Arg(i)) + 1;
    ASSERT_LE(total, 512u);
    ASSERT_LE(strlen(command.ArgS()), line.size());
  }
  testing::internal::GetCapturedStderr();
}

} // namespace
