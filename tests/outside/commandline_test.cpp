// The command-line object and the Windows-style quoting it shares with the
// executable: tables of texts and the arguments they give.
#include "basis0/icommandline.h"
#include "os/os_process.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLineQuoting, SplitTable) {
  struct Case {
    const char *text;
    Args args;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a b", {"a", "b"}},
      {"  a \t b  ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"x \"\" y", {"x", "", "y"}},
      {"\\\"x\\\"", {"\"x\""}},
      {"C:\\game\\bin", {"C:\\game\\bin"}},
      {"\"C:\\game\\\\\" next", {"C:\\game\\", "next"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"\"unterminated x", {"unterminated x"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(os::SplitCommandLine(c.text), c.args) << c.text;
  EXPECT_TRUE(os::SplitCommandLine(nullptr).empty());
}

TEST(CommandLineQuoting, JoinThenSplitGivesArgvBack) {
  const Args argvs[] = {
      {"prog", "-game", "marrowfen"},
      {"prog", "a b", "", "q\"uote", "C:\\game\\", "back\\\\slash\"", "tab\there", "\\\\server\\share"},
      {"/path with blanks/marrowfen.x86_64", "+map", "dm 1"},
  };
  for (const Args &args : argvs) {
    std::vector<char *> argv;
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    std::string text = os::JoinCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(os::SplitCommandLine(text.c_str()), args) << text;
  }
}

TEST(CommandLineQuoting, AnyBytesSplitAndRejoinStably) {
  std::mt19937 rng(1234);
  const char alphabet[] = "ab \t\"\\\n-+\x01\xff";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    int length = int(rng() % 24);
    for (int i = 0; i < length; ++i)
      text += alphabet[rng() % (sizeof(alphabet) - 1)];
    Args args = os::SplitCommandLine(text.c_str());
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back(a.data());
    std::string again = os::JoinCommandLine(int(argv.size()), argv.data());
    ASSERT_EQ(os::SplitCommandLine(again.c_str()), args) << text;
  }
}

// Each test builds its own command line and puts the process's back after.
class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override { m_saved = CommandLine()->GetCmdLine(); }
  void TearDown() override { CommandLine()->CreateCmdLine(m_saved.c_str()); }
  std::string m_saved;
};

TEST_F(CommandLineTest, ParametersAndValuesTable) {
  CommandLine()->CreateCmdLine("prog -game \"my mod\" -width 1024 -scale 1.5 -dev +map dm1 -neg -5 "
                               "-hex 0x10 -text abc -last");
  struct Case {
    const char *parm;
    const char *value; // null: present without value, or absent
    bool present;
  };
  const Case cases[] = {
      {"-game", "my mod", true}, {"-GAME", "my mod", true},
      {"-width", "1024", true},  {"-dev", nullptr, true},
      {"+map", "dm1", true},     {"-neg", "-5", true},
      {"-last", nullptr, true},  {"-missing", nullptr, false},
      {"dm1", nullptr, true}, // a bare argument is found; a switch after it is no value
  };
  for (const Case &c : cases) {
    const char *value = "unset";
    const char *found = CommandLine()->CheckParm(c.parm, &value);
    EXPECT_EQ(found != nullptr, c.present) << c.parm;
    if (c.value)
      EXPECT_STREQ(value, c.value) << c.parm;
    else
      EXPECT_EQ(value, nullptr) << c.parm;
  }
  ICommandLine *cl = CommandLine();
  EXPECT_STREQ(cl->ParmValue("-game", "def"), "my mod");
  EXPECT_STREQ(cl->ParmValue("-dev", "def"), "def");
  EXPECT_STREQ(cl->ParmValue("-missing", "def"), "def");
  EXPECT_EQ(cl->ParmValue("-width", 7), 1024);
  EXPECT_EQ(cl->ParmValue("-neg", 7), -5);
  EXPECT_EQ(cl->ParmValue("-hex", 7), 0);
  EXPECT_EQ(cl->ParmValue("-text", 7), 0);
  EXPECT_EQ(cl->ParmValue("-missing", 7), 7);
  EXPECT_FLOAT_EQ(cl->ParmValue("-scale", 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(cl->ParmValue("-dev", 2.0f), 2.0f);
  EXPECT_EQ(cl->FindParm("-width"), 3);
  EXPECT_EQ(cl->FindParm("prog"), 0); // the program name is no parameter
  EXPECT_STREQ(cl->GetParm(0), "prog");
  EXPECT_STREQ(cl->GetParm(-1), "");
  EXPECT_STREQ(cl->GetParm(cl->ParmCount()), "");
}

TEST_F(CommandLineTest, HugeNumbersClampToInt) {
  CommandLine()->CreateCmdLine("prog -big 99999999999 -small -99999999999");
  EXPECT_EQ(CommandLine()->ParmValue("-big", 0), INT_MAX);
  EXPECT_EQ(CommandLine()->ParmValue("-small", 0), INT_MIN);
}

TEST_F(CommandLineTest, RemoveTakesEveryOccurrenceWithItsValue) {
  ICommandLine *cl = CommandLine();
  cl->CreateCmdLine("prog -w 800 -h 600 -W +map x -w");
  cl->RemoveParm("-w");
  EXPECT_STREQ(cl->GetCmdLine(), "prog -h 600 +map x");
  EXPECT_EQ(cl->ParmCount(), 5);
  cl->RemoveParm("-absent");
  EXPECT_STREQ(cl->GetCmdLine(), "prog -h 600 +map x");
}

TEST_F(CommandLineTest, DuplicateGameSwitchBecomesOneQuotedValue) {
  // What the launcher does with "-game a -game b".
  ICommandLine *cl = CommandLine();
  cl->CreateCmdLine("marrowfen.x86_64 -game a -novid -game b");
  cl->RemoveParm("-game");
  cl->AppendParm("-game", "\"b\"");
  EXPECT_STREQ(cl->ParmValue("-game"), "\"b\"");
  EXPECT_STREQ(cl->GetCmdLine(), "marrowfen.x86_64 -novid -game \"b\"");
  EXPECT_EQ(cl->ParmCount(), 4);
}

TEST_F(CommandLineTest, AppendSetAndArgvForms) {
  ICommandLine *cl = CommandLine();
  cl->CreateCmdLine("");
  cl->AppendParm("-textmode", nullptr);
  cl->AppendParm("-basedir", "/tmp/a dir");
  EXPECT_EQ(cl->FindParm("-textmode"), 1);
  EXPECT_STREQ(cl->ParmValue("-basedir"), "/tmp/a dir");
  EXPECT_STREQ(cl->GetCmdLine(), "\"\" -textmode -basedir \"/tmp/a dir\"");

  char arg0[] = "prog", arg1[] = "-game", arg2[] = "two words";
  char *argv[] = {arg0, arg1, arg2};
  cl->CreateCmdLine(3, argv);
  EXPECT_STREQ(cl->GetCmdLine(), "prog -game \"two words\"");
  EXPECT_STREQ(cl->ParmValue("-game"), "two words");
  cl->SetParm(2, "other");
  EXPECT_STREQ(cl->GetCmdLine(), "prog -game other");
  cl->SetParm(9, "ignored");
  EXPECT_EQ(cl->ParmCount(), 3);
  EXPECT_STREQ(Plat_GetCommandLine(), cl->GetCmdLine());
}

} // namespace
