// Module registration, linking of same-named variables, references,
// commands, deferred sets and the one-line description.
#include "basis1/ccommand.h"
#include "convar_fixture.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Connects the service without registering, for tests of registration.
class ConVarConnected : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = g_pCVar;
    g_pCVar = TestCvarService();
  }
  void TearDown() override {
    ConVar_Unregister();
    g_pCVar = m_pSaved;
  }

private:
  ICvar *m_pSaved = nullptr;
};

TEST_F(ConVarConnected, RegistersTheModuleListOnce) {
  ConVar listed("test_listed", "1");
  ConVar unlinked("test_unlinked", "1", FCVAR_UNLINKED);
  ConCommandBase base("test_base", "base help");
  EXPECT_FALSE(listed.IsRegistered());
  EXPECT_EQ(listed.GetDLLIdentifier(), -1);

  ConVar_Register(FCVAR_CLIENTDLL);
  EXPECT_TRUE(listed.IsRegistered());
  EXPECT_TRUE(listed.IsBitSet(FCVAR_CLIENTDLL));
  EXPECT_TRUE(base.IsRegistered());
  EXPECT_FALSE(unlinked.IsRegistered());
  EXPECT_EQ(g_pCVar->FindVar("test_unlinked"), nullptr);
  EXPECT_EQ(g_pCVar->FindVar("TEST_LISTED"), &listed);
  EXPECT_EQ(g_pCVar->FindCommandBase("test_base"), &base);

  const int id = listed.GetDLLIdentifier();
  EXPECT_GE(id, 0);
  ConVar_Register(FCVAR_GAMEDLL);
  EXPECT_EQ(listed.GetDLLIdentifier(), id);
  EXPECT_FALSE(listed.IsBitSet(FCVAR_GAMEDLL));

  // Made after registration: registered at once.
  ConVar late("test_late", "2");
  EXPECT_TRUE(late.IsRegistered());
  EXPECT_EQ(g_pCVar->FindVar("test_late"), &late);

  ConVar_Unregister();
  EXPECT_FALSE(listed.IsRegistered());
  EXPECT_FALSE(late.IsRegistered());
  EXPECT_EQ(g_pCVar->FindVar("test_listed"), nullptr);
  EXPECT_EQ(listed.GetDLLIdentifier(), -1);
}

TEST_F(ConVarConnected, SplitScreenVariablesGetACopyPerSlot) {
  ConVar split("test_split", "3", FCVAR_SS | FCVAR_ARCHIVE, "split help", true, 1.0f, false, 0.0f);
  ConVar_Register();
  ConVar *pCopy = g_pCVar->FindVar("test_split2");
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(g_pCVar->FindVar("test_split3"), nullptr);
  EXPECT_EQ(pCopy->GetSplitScreenSlot(), 1);
  EXPECT_STREQ(pCopy->GetBaseName(), "test_split");
  EXPECT_STREQ(pCopy->GetName(), "test_split2");
  EXPECT_TRUE(pCopy->IsFlagSet(FCVAR_SS_ADDED | FCVAR_ARCHIVE));
  EXPECT_FALSE(pCopy->IsFlagSet(FCVAR_SS));
  EXPECT_STREQ(pCopy->GetHelpText(), "split help");
  // Its own value, with the base's bounds.
  pCopy->SetValue("0");
  EXPECT_STREQ(pCopy->GetString(), "1.000000");
  EXPECT_STREQ(split.GetString(), "3");
  EXPECT_EQ(split.GetSplitScreenSlot(), 0);

  // The copies go with their module's registration.
  ConVar_Unregister();
  EXPECT_EQ(g_pCVar->FindVar("test_split2"), nullptr);
}

TEST_F(ConVarConnected, NothingHappensWithoutTheService) {
  g_pCVar = nullptr;
  ConVar var("test_offline", "1");
  ConVar_Register();
  EXPECT_FALSE(var.IsRegistered());
  var.SetValue("2");
  EXPECT_EQ(var.GetInt(), 2);
  g_pCVar = TestCvarService();
}

TEST_F(ConVarTest, SameNamedVariablesShareTheFirstOnesState) {
  auto *pParent = new ConVar("test_link", "1", 0, "parent help");
  ConVar child("TEST_LINK", "9", FCVAR_ARCHIVE);
  EXPECT_EQ(g_pCVar->FindVar("test_link"), pParent);
  EXPECT_TRUE(child.IsRegistered());
  EXPECT_STREQ(child.GetString(), "1");
  EXPECT_STREQ(child.GetHelpText(), "parent help");
  EXPECT_STREQ(child.GetDefault(), "1");

  child.SetValue("5");
  EXPECT_STREQ(pParent->GetString(), "5");
  // Flags live with the parent, except for removal.
  child.AddFlags(FCVAR_CHEAT);
  EXPECT_TRUE(pParent->IsBitSet(FCVAR_CHEAT));

  // The parent goes away: the child keeps the value and becomes findable.
  delete pParent;
  EXPECT_EQ(g_pCVar->FindVar("test_link"), &child);
  EXPECT_STREQ(child.GetString(), "5");
  EXPECT_EQ(child.GetInt(), 5);
  EXPECT_STREQ(child.GetDefault(), "9");
  child.SetValue("6");
  EXPECT_STREQ(child.GetString(), "6");
}

TEST_F(ConVarTest, ACommandNameIsNotShared) {
  ConCommand command("test_clash", static_cast<FnCommandCallbackVoid_t>(nullptr));
  testing::internal::CaptureStderr();
  ConVar var("test_clash", "1");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ConCommandBase \"test_clash\" is already registered; the new one is ignored\n");
  EXPECT_FALSE(var.IsRegistered());
  EXPECT_EQ(g_pCVar->FindCommand("test_clash"), &command);
  EXPECT_EQ(g_pCVar->FindVar("test_clash"), nullptr);
}

TEST_F(ConVarTest, ReferencesResolveByName) {
  ConVar var("test_ref", "12", FCVAR_ARCHIVE);
  ConVarRef ref("TEST_REF");
  EXPECT_TRUE(ref.IsValid());
  EXPECT_EQ(ref.GetInt(), 12);
  EXPECT_TRUE(ref.IsFlagSet(FCVAR_ARCHIVE));
  ref.SetValue("13");
  EXPECT_EQ(var.GetInt(), 13);
  EXPECT_STREQ(ref.GetName(), "test_ref");

  testing::internal::CaptureStderr();
  ConVarRef missing("test_ref_missing");
  ConVarRef quiet("test_ref_missing", true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ConVarRef test_ref_missing doesn't point to an existing ConVar\n");
  EXPECT_FALSE(missing.IsValid());
  EXPECT_FALSE(quiet.IsValid());
  missing.SetValue("99");
  missing.SetValue(99);
  missing.SetValue(99.0f);
  missing.SetValue(Color(1, 2, 3));
  EXPECT_STREQ(missing.GetString(), "0");
  EXPECT_EQ(missing.GetInt(), 0);
  EXPECT_EQ(missing.GetFloat(), 0.0f);
  EXPECT_FALSE(missing.IsFlagSet(~0));
  EXPECT_STREQ(missing.GetName(), "");

  ConVarRef fromNull(static_cast<IConVar *>(nullptr));
  EXPECT_FALSE(fromNull.IsValid());
  ConVarRef fromVar(static_cast<IConVar *>(&var));
  EXPECT_TRUE(fromVar.IsValid());
  EXPECT_EQ(fromVar.GetInt(), 13);
}

TEST_F(ConVarTest, SetsFromOtherThreadsWaitForTheMainThread) {
  ConVar deferred("test_deferred", "1", FCVAR_BIT20);
  ConVar direct("test_direct", "1");
  std::thread worker([&] {
    deferred.SetValue("2");
    deferred.SetValue(3.5f);
    deferred.SetValue(7);
    direct.SetValue("4");
  });
  worker.join();
  EXPECT_STREQ(deferred.GetString(), "1");
  EXPECT_STREQ(direct.GetString(), "4");
  EXPECT_TRUE(g_pCVar->HasDeferredSets());

  g_pCVar->ApplyDeferredSets();
  EXPECT_FALSE(g_pCVar->HasDeferredSets());
  EXPECT_EQ(deferred.GetInt(), 7);
  EXPECT_STREQ(deferred.GetString(), "7");

  // Sets queued for a variable that goes away are dropped with it.
  {
    ConVar gone("test_gone", "1", FCVAR_BIT23);
    std::thread([&] { gone.SetValue("5"); }).join();
  }
  g_pCVar->ApplyDeferredSets();
  EXPECT_FALSE(g_pCVar->HasDeferredSets());
}

int g_nPlainCalls = 0;
void PlainHandler() { ++g_nPlainCalls; }
std::string g_LastArgs;
void ArgsHandler(const CCommand &command) { g_LastArgs = command.ArgS(); }
int g_nCompletionCount = 0;
int ManySuggestions(const char *,
                    char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  for (int i = 0; i < COMMAND_COMPLETION_MAXITEMS; ++i)
    snprintf(commands[i], COMMAND_COMPLETION_ITEM_LENGTH, "item%d", i);
  return g_nCompletionCount;
}

struct HandlerObject : ICommandCallback, ICommandCompletionCallback {
  void CommandCallback(const CCommand &command) override { m_nArgs = command.ArgC(); }
  int CommandCompletionCallback(const char *, CUtlVector<char *> &commands) override {
    char *pText = new char[4];
    strcpy(pText, "one");
    commands.AddToTail(pText);
    return 1;
  }
  int m_nArgs = 0;
};

void FreeAll(CUtlVector<char *> &texts) {
  for (char *pText : texts)
    delete[] pText;
  texts.RemoveAll();
}

TEST_F(ConVarTest, CommandsDispatchAndComplete) {
  CCommand line;
  line.Tokenize("cmd a b");

  ConCommand plain("test_plain", PlainHandler, "plain help");
  ConCommand withArgs("test_args", ArgsHandler, nullptr, 0, ManySuggestions);
  HandlerObject handler;
  ConCommand object("test_object", &handler, "", FCVAR_CHEAT, &handler);

  g_nPlainCalls = 0;
  plain.Dispatch(line);
  withArgs.Dispatch(line);
  object.Dispatch(line);
  EXPECT_EQ(g_nPlainCalls, 1);
  EXPECT_EQ(g_LastArgs, "a b");
  EXPECT_EQ(handler.m_nArgs, 3);
  EXPECT_STREQ(withArgs.GetHelpText(), "");
  EXPECT_EQ(g_pCVar->FindCommand("test_plain"), &plain);
  EXPECT_EQ(g_pCVar->FindVar("test_plain"), nullptr);
  // Only a handler that takes the arguments is named by RunsCallback.
  EXPECT_TRUE(withArgs.RunsCallback(ArgsHandler));
  EXPECT_FALSE(plain.RunsCallback(ArgsHandler));
  EXPECT_FALSE(object.RunsCallback(ArgsHandler));

  CUtlVector<char *> suggestions;
  EXPECT_FALSE(plain.CanAutoComplete());
  EXPECT_EQ(plain.AutoCompleteSuggest("test_plain ", suggestions), 0);
  EXPECT_TRUE(withArgs.CanAutoComplete());
  // A completion function's count is held to its table.
  for (int count : {3, 200, -4}) {
    g_nCompletionCount = count;
    const int expected = count < 0 ? 0 : count > 64 ? 64 : count;
    EXPECT_EQ(withArgs.AutoCompleteSuggest("test_args ", suggestions), expected);
    ASSERT_EQ(suggestions.Count(), expected);
    if (expected) {
      EXPECT_STREQ(suggestions[expected - 1], ("item" + std::to_string(expected - 1)).c_str());
    }
    FreeAll(suggestions);
  }
  EXPECT_TRUE(object.CanAutoComplete());
  EXPECT_EQ(object.AutoCompleteSuggest("test_object ", suggestions), 1);
  EXPECT_STREQ(suggestions[0], "one");
  FreeAll(suggestions);
}

class CommandOwner {
public:
  CommandOwner() : m_Command(this, "test_member", &CommandOwner::Run, "member help") {}
  void Run(const CCommand &command) { m_Last = command.Arg(1); }
  std::string m_Last;
  CConCommandMemberAccessor<CommandOwner> m_Command;
};

TEST_F(ConVarTest, MemberCommandsReachTheirOwner) {
  {
    CommandOwner owner;
    CCommand line;
    line.Tokenize("test_member hello");
    ConCommand *pCommand = g_pCVar->FindCommand("test_member");
    ASSERT_EQ(pCommand, &owner.m_Command);
    pCommand->Dispatch(line);
    EXPECT_EQ(owner.m_Last, "hello");
    EXPECT_FALSE(pCommand->CanAutoComplete());
  }
  EXPECT_EQ(g_pCVar->FindCommand("test_member"), nullptr);
}

// A bounded variable that never reads above 50.
class CTestBounded : public ConVar_ServerBounded {
public:
  CTestBounded() : ConVar_ServerBounded("test_bounded", "80", 0, "bounded help") {}
  float GetFloat() const override { return ConVar::GetFloat() < 50.0f ? ConVar::GetFloat() : 50.0f; }
};

std::string Described(const ConCommandBase &object) {
  testing::internal::CaptureStdout();
  ConVar_PrintDescription(&object);
  return testing::internal::GetCapturedStdout();
}

std::string Padded(std::string line, const char *pHelp) {
  if (line.size() < 80)
    line.resize(80, ' ');
  return pHelp ? line + " - " + pHelp + "\n" : line + "\n";
}

TEST_F(ConVarTest, DescriptionLines) {
  ConVar clock("cl_clock_correction", "1", FCVAR_CHEAT, "Enable/disable clock correction on the client.");
  clock.SetValue(0);
  EXPECT_EQ(Described(clock), Padded("\"cl_clock_correction\" = \"0\" ( def. \"1\" ) cheat",
                                     "Enable/disable clock correction on the client."));

  ConVar numeric("test_numeric_desc", "4", FCVAR_NEVER_AS_STRING | FCVAR_ARCHIVE, "numeric");
  EXPECT_EQ(Described(numeric), Padded("\"test_numeric_desc\" = \"4\" archive", "numeric"));
  numeric.SetValue(7.5f);
  EXPECT_EQ(Described(numeric),
            Padded("\"test_numeric_desc\" = \"7.500000\" ( def. \"4\" ) archive", "numeric"));

  ConVar ranged("test_ranged", "5", FCVAR_REPLICATED | FCVAR_USERINFO | FCVAR_GAMEDLL, nullptr, true, 1.0f,
                true, 10.0f);
  EXPECT_EQ(Described(ranged),
            Padded("\"test_ranged\" = \"5\" min. 1.000000 max. 10.000000 game replicated user", nullptr));

  ConVar cased("test_cased", "abc");
  cased.SetValue("ABC");
  EXPECT_EQ(Described(cased), Padded("\"test_cased\" = \"ABC\"", nullptr));

  ConCommand command("test_desc_cmd", PlainHandler, "command help", FCVAR_CHEAT | FCVAR_SERVER_CAN_EXECUTE);
  EXPECT_EQ(Described(command), Padded("\"test_desc_cmd\"  cheat server_can_execute", "command help"));

  CTestBounded bounded;
  EXPECT_EQ(
      Described(bounded),
      Padded("\"test_bounded\" = \"50\" ( def. \"80\" ) [80.000 server clamped to 50.000]", "bounded help"));
  bounded.SetValue(20);
  EXPECT_EQ(Described(bounded), Padded("\"test_bounded\" = \"20\" ( def. \"80\" )", "bounded help"));

  const std::string longHelp(100, 'h');
  ConVar helpful("test_long_help", "1", 0, longHelp.c_str());
  EXPECT_EQ(Described(helpful), Padded("\"test_long_help\" = \"1\"", std::string(80, 'h').c_str()));
}

} // namespace
