// Typing variables at the console, the listing commands, "toggle" and the
// linkage rules of the query object.
#include "console_fixture.h"

#include "console/cvar.h"
#include "basis1/utlbuffer.h"
#include "icvar.h"

#include <string>

namespace {

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST_F(EngineCommandTest, TypingANamePrintsOrSetsTheVariable) {
  ConVar var("test_name", "abc", 0, "Some help.");
  EXPECT_TRUE(Has(Run("test_name\n"), "Some help.")) << Run("test_name\n");
  EXPECT_TRUE(Has(Run("test_name\n"), "\"test_name\" = \"abc\""));
  Run("test_name \"new value\"   \n");
  EXPECT_STREQ(var.GetString(), "new value");
  // Blanks inside the quotes belong to the value.
  Run("test_name \" padded \"\n");
  EXPECT_STREQ(var.GetString(), " padded ");
  Run("test_name two words\n");
  EXPECT_STREQ(var.GetString(), "two words");
}

TEST_F(EngineCommandTest, PrintableOnlyVariablesKeepPrintableText) {
  ConVar name("test_printable", "x", FCVAR_PRINTABLEONLY);
  Run("test_printable \"~ ~~ \"\n");
  EXPECT_STREQ(name.GetString(), "#empty");
  Run("test_printable \"a~b\xc2\x85" "c\"\n");
  EXPECT_STREQ(name.GetString(), "abc");
}

TEST_F(EngineCommandTest, SetRefusals) {
  ConVar cheat("test_cheat", "0", FCVAR_CHEAT);
  ConVar notConnected("test_nc", "0", FCVAR_NOTCONNECTED);
  ConVar replicated("test_rep", "0", FCVAR_REPLICATED);
  ConVar hidden("test_hidden", "0", FCVAR_NOCONSOLE);
  GetBaseLocalClient().m_nMaxClients = 4; // a multiplayer game
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  EXPECT_EQ(Run("test_cheat 1\ntest_nc 1\ntest_rep 1\n"),
            "Can't use cheat cvar test_cheat in multiplayer, unless the server has sv_cheats set to 1.\n"
            "Can't set test_nc when connected\n"
            "Can't change replicated ConVar test_rep from console of client, only server operator can change its "
            "value\n");
  EXPECT_EQ(Run("test_hidden 1\n"), "test_hidden 1\n" == std::string() ? "" : "");
  EXPECT_EQ(cheat.GetInt() + notConnected.GetInt() + replicated.GetInt() + hidden.GetInt(), 0);
  // A single-player game allows cheats.
  GetBaseLocalClient().m_nMaxClients = 1;
  Run("test_cheat 1\n");
  EXPECT_EQ(cheat.GetInt(), 1);
}

TEST_F(EngineCommandTest, ToggleCyclesThroughValues) {
  ConVar var("test_toggle", "5");
  struct Case {
    const char *start, *after;
  };
  const Case cases[] = {{"5", "10"}, {"10", "1"}, {"7", "1"}, {"1", "5"}};
  for (const Case &c : cases) {
    var.SetValue(c.start);
    Run("toggle test_toggle 1 5 10\n");
    EXPECT_STREQ(var.GetString(), c.after) << c.start;
  }
  var.SetValue(3);
  Run("toggle test_toggle\n");
  EXPECT_EQ(var.GetInt(), 0);
  Run("toggle test_toggle\n");
  EXPECT_EQ(var.GetInt(), 1);
  EXPECT_EQ(Run("toggle\n"), "Usage:  toggle <cvarname> [value1] [value2] [value3]...\n");
  EXPECT_EQ(Run("toggle no_such_var\n"), "no_such_var is not a valid cvar\n");
}

TEST_F(EngineCommandTest, FindFlagsListsVisibleCheats) {
  ConVar cheat("test_cheatvar", "0", FCVAR_CHEAT, "cheat var");
  ConVar hidden("test_hiddencheat", "0", FCVAR_CHEAT | FCVAR_UNLISTED);
  ConVar plain("test_plainvar", "0");
  ConCommand command("test_cheatcommand", [](const CCommand &) {}, "cheat command", FCVAR_CHEAT);
  const std::string out = Run("findflags CHEAT\n");
  EXPECT_TRUE(Has(out, "test_cheatvar"));
  EXPECT_TRUE(Has(out, "test_cheatcommand"));
  EXPECT_FALSE(Has(out, "test_hiddencheat"));
  EXPECT_FALSE(Has(out, "test_plainvar"));
  const std::string usage = Run("findflags\n");
  EXPECT_TRUE(Has(usage, "Usage:  findflags <string>\nAvailable flags to search for: \n   - "));
  EXPECT_TRUE(Has(usage, "   - CHEAT\n"));
}

TEST_F(EngineCommandTest, DifferencesIgnoreLetterCase) {
  ConVar sameButCase("test_case", "Abc");
  ConVar changed("test_changed", "1");
  sameButCase.SetValue("aBC");
  changed.SetValue("2");
  const std::string out = Run("differences\n");
  EXPECT_TRUE(Has(out, "test_changed"));
  EXPECT_FALSE(Has(out, "test_case"));
}

TEST_F(EngineCommandTest, CvarListFiltersSortsAndLogs) {
  ConVar b("test_list_b", "2.5", 0, "tab\there \"q\"");
  ConVar a("test_list_a", "1", FCVAR_CHEAT);
  ConCommand plus("+test_list_c", [](const CCommand &) {});
  const std::string all = Run("cvarlist\n");
  const size_t posA = all.find("test_list_a"), posB = all.find("test_list_b"), posC = all.find("+test_list_c");
  ASSERT_NE(posC, std::string::npos);
  EXPECT_LT(posA, posB);
  EXPECT_LT(posB, posC);
  EXPECT_TRUE(Has(all, " total convars/concommands\n"));
  const std::string out = Run("cvarlist TEST_list\n");
  EXPECT_TRUE(Has(out, "2.500    : "));
  EXPECT_TRUE(Has(out, "tab here 'q'"));
  EXPECT_TRUE(Has(out, "--------------\n  2 convars/concommands for [TEST_list]\n"));
  EXPECT_EQ(Run("cvarlist ?\n"), "cvarlist:  [log logfile] [ partial ]\n");

  Run("cvarlist log list.csv\n");
  FileHandle_t file = g_pFullFileSystem->Open("list.csv", "rb");
  ASSERT_NE(file, nullptr);
  std::string csv(g_pFullFileSystem->Size(file), '\0');
  g_pFullFileSystem->Read(csv.data(), int(csv.size()), file);
  g_pFullFileSystem->Close(file);
  EXPECT_EQ(csv.rfind("\"Name\",\"Value\",", 0), 0u);
  EXPECT_TRUE(Has(csv, "\"'+test_list_c'\",\"cmd\"," + std::string(18, ',') + "\"\"\n")) << csv;
  EXPECT_EQ(Run("cvarlist log no/such/folder.csv\n"), "Couldn't open 'no/such/folder.csv' for writing!\n");
}

TEST_F(EngineCommandTest, HelpDescribesOrComplains) {
  ConVar var("test_help", "1", 0, "Helpful.");
  EXPECT_TRUE(Has(Run("help test_help\n"), "Helpful."));
  EXPECT_EQ(Run("help nothing_here\n"), "help:  no cvar or command named nothing_here\n");
  EXPECT_EQ(Run("help\n"), "Usage:  help <cvarname>\n");
}

// A variable as another module registers it, with the module's flag.
struct ModuleVar : ConVar {
  ModuleVar(const char *name, int flags) : ConVar(name, "0", flags) {}
};

TEST_F(EngineCommandTest, LinkageRules) {
  ICvarQuery *pQuery = Cvar_GetQuery();
  ASSERT_NE(pQuery, nullptr);
  EXPECT_EQ(pQuery->QueryInterface("vcvarquery001"), pQuery);
  EXPECT_EQ(pQuery->QueryInterface("VEngineCvar007"), nullptr);
  struct Case {
    int child, parent;
    bool linkable;
  };
  const int R = FCVAR_REPLICATED, G = FCVAR_GAMEDLL, C = FCVAR_CLIENTDLL;
  const Case cases[] = {
      {R | G, R | C, true},   {R | C, R | G, true},           {R | G, R | G, false},
      {R | C, C, false},      {R | G, R | C | FCVAR_PROTECTED, false}, {0, R, false},
      {0, C, false},          {0, G, false},                  {0, 0, true},
      {G, 0, true},
  };
  for (const Case &c : cases) {
    ModuleVar child("test_link_child", c.child), parent("test_link_parent", c.parent);
    EXPECT_EQ(pQuery->CheckConVarLinkage(&child, &parent), c.linkable) << c.child << " " << c.parent;
  }
}

} // namespace

namespace {

TEST_F(EngineCommandTest, ArchivedVariablesAreWrittenSorted) {
  ConVar b("test_arch_B", "2", FCVAR_ARCHIVE);
  ConVar a("test_arch_a", "x y", FCVAR_ARCHIVE);
  ConVar ss("test_arch_ss", "1", FCVAR_ARCHIVE | FCVAR_SS);
  ConVar notArchived("test_arch_no", "3");
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  CUtlVector<ConVar *> list;
  Cvar_WriteArchivedVariables(&buf, 0, false, &list);
  const std::string text(static_cast<const char *>(buf.Base()), size_t(buf.TellPut()));
  EXPECT_TRUE(Has(text, "test_arch_a \"x y\"\ntest_arch_B \"2\"\n")) << text;
  EXPECT_FALSE(Has(text, "test_arch_ss"));
  EXPECT_FALSE(Has(text, "test_arch_no"));
  EXPECT_TRUE(list.HasElement(&a));

  CUtlBuffer ssBuf(0, 0, CUtlBuffer::TEXT_BUFFER);
  Cvar_WriteArchivedVariables(&ssBuf, 0, true, nullptr);
  const std::string ssText(static_cast<const char *>(ssBuf.Base()), size_t(ssBuf.TellPut()));
  EXPECT_TRUE(Has(ssText, "test_arch_ss \"1\"\n")) << ssText;
  EXPECT_FALSE(Has(ssText, "test_arch_a"));
}

} // namespace
