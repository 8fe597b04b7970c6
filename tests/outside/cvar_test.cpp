// mstdlib's console-variable service: the factory, iteration, counting,
// linking refused by the query object, reverting, global callbacks and the
// display sinks. Objects are registered with the service directly.
#include "appframework/baseappsystem.h"
#include "basis1/convar.h"
#include "icvar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CvarService : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = g_pCVar;
    g_pCVar = m_pCvar = static_cast<ICvar *>(MStdLib_GetICVarFactory()(CVAR_INTERFACE_VERSION, nullptr));
    ASSERT_NE(m_pCvar, nullptr);
  }
  void TearDown() override { g_pCVar = m_pSaved; }

  ICvar *m_pCvar = nullptr;

private:
  ICvar *m_pSaved = nullptr;
};

TEST(CvarFactory, ServesOnlyTheServiceVersion) {
  CreateInterfaceFn factory = MStdLib_GetICVarFactory();
  int code = -1;
  void *pService = factory("VEngineCvar007", &code);
  EXPECT_NE(pService, nullptr);
  EXPECT_EQ(code, IFACE_OK);
  EXPECT_EQ(factory("VEngineCvar007", nullptr), pService);
  EXPECT_EQ(factory("VEngineCvar006", &code), nullptr);
  EXPECT_EQ(code, IFACE_FAILED);

  // An application system whose stages always succeed.
  auto *pSystem = static_cast<ICvar *>(pService);
  EXPECT_TRUE(pSystem->Connect(factory));
  EXPECT_EQ(pSystem->Init(), INIT_OK);
  EXPECT_EQ(pSystem->QueryInterface(CVAR_INTERFACE_VERSION), pService);
  EXPECT_EQ(pSystem->QueryInterface("VCvarQuery001"), nullptr);
  EXPECT_EQ(pSystem->GetDependencies(), nullptr);
}

TEST_F(CvarService, IteratesInRegistrationOrderAndCounts) {
  const int before = m_pCvar->GetCommandBaseCount();
  const int cheatsBefore = m_pCvar->CountFlaggedConVars(FCVAR_CHEAT);
  ConVar b("svc_b", "1", FCVAR_UNLINKED | FCVAR_CHEAT);
  ConVar a("svc_a", "1", FCVAR_UNLINKED | FCVAR_CHEAT | FCVAR_ARCHIVE);
  ConCommand c("svc_c", static_cast<FnCommandCallbackVoid_t>(nullptr), "", FCVAR_UNLINKED | FCVAR_CHEAT);
  ConVar linked("SVC_B", "2", FCVAR_UNLINKED | FCVAR_CHEAT);
  for (ConCommandBase *pObject : std::vector<ConCommandBase *>{&b, &a, &c, &linked, &a})
    m_pCvar->RegisterConCommand(pObject);

  // The linked variable shares b's entry.
  ASSERT_EQ(m_pCvar->GetCommandBaseCount(), before + 3);
  EXPECT_EQ(m_pCvar->GetCommandBase(before), &b);
  EXPECT_EQ(m_pCvar->GetCommandBase(before + 1), &a);
  EXPECT_EQ(m_pCvar->GetCommandBase(before + 2), &c);
  EXPECT_EQ(m_pCvar->GetCommandBase(before + 3), nullptr);
  EXPECT_EQ(m_pCvar->GetCommandBase(-1), nullptr);
  EXPECT_EQ(m_pCvar->CountFlaggedConVars(FCVAR_CHEAT), cheatsBefore + 2);
  EXPECT_EQ(m_pCvar->FindCommand("SVC_C"), &c);
  EXPECT_EQ(m_pCvar->FindVar("svc_c"), nullptr);
  EXPECT_EQ(m_pCvar->FindCommandBase(nullptr), nullptr);

  m_pCvar->UnregisterConCommand(&a);
  m_pCvar->UnregisterConCommand(&a);
  EXPECT_FALSE(a.IsRegistered());
  EXPECT_EQ(m_pCvar->GetCommandBase(before + 1), &c);
}

struct RefusingQuery : CBaseAppSystem<ICvarQuery> {
  bool CheckConVarLinkage(ConCommandBase *pChild, ConCommandBase *pParent) override {
    m_Asked.push_back(std::string(pChild->GetName()) + "->" + pParent->GetName());
    return false;
  }
  std::vector<std::string> m_Asked;
};

TEST_F(CvarService, QueryObjectMayRefuseLinking) {
  RefusingQuery query;
  m_pCvar->InstallCVarQuery(&query);
  ConVar parent("svc_query", "1", FCVAR_UNLINKED);
  ConVar child("Svc_Query", "2", FCVAR_UNLINKED);
  m_pCvar->RegisterConCommand(&parent);
  m_pCvar->RegisterConCommand(&child);
  m_pCvar->InstallCVarQuery(nullptr);

  EXPECT_EQ(query.m_Asked, std::vector<std::string>{"Svc_Query->svc_query"});
  EXPECT_FALSE(child.IsRegistered());
  // The refused variable keeps its own value.
  EXPECT_STREQ(child.GetString(), "2");
  EXPECT_EQ(m_pCvar->FindVar("svc_query"), &parent);
}

int g_nRevertCalls = 0;
void CountRevert(IConVar *, const char *, float) { ++g_nRevertCalls; }

TEST_F(CvarService, RevertsFlaggedVariables) {
  ConVar cheat("svc_cheat", "1", FCVAR_UNLINKED | FCVAR_CHEAT, "", CountRevert);
  ConVar untouched("svc_cheat_default", "4", FCVAR_UNLINKED | FCVAR_CHEAT, "", CountRevert);
  ConVar plain("svc_plain", "1", FCVAR_UNLINKED);
  ConVar numeric("svc_numeric", "3", FCVAR_UNLINKED | FCVAR_CHEAT | FCVAR_NEVER_AS_STRING);
  for (ConVar *pVar : {&cheat, &untouched, &plain, &numeric})
    m_pCvar->RegisterConCommand(pVar);
  cheat.SetValue("9");
  plain.SetValue("9");
  numeric.SetValue(8);
  g_nRevertCalls = 0;

  m_pCvar->RevertFlaggedConVars(FCVAR_CHEAT);
  EXPECT_STREQ(cheat.GetString(), "1");
  EXPECT_STREQ(untouched.GetString(), "4");
  EXPECT_STREQ(plain.GetString(), "9");
  EXPECT_EQ(numeric.GetInt(), 3);
  // Only the variable that changed ran its callback.
  EXPECT_EQ(g_nRevertCalls, 1);
}

std::vector<std::string> g_GlobalLog;
void GlobalLog(IConVar *pVar, const char *pOld, float) {
  g_GlobalLog.push_back(std::string(pVar->GetName()) + ":" + pOld);
}

TEST_F(CvarService, GlobalChangeCallbacksRunOnce) {
  g_GlobalLog.clear();
  m_pCvar->InstallGlobalChangeCallback(GlobalLog);
  m_pCvar->InstallGlobalChangeCallback(GlobalLog);
  m_pCvar->InstallGlobalChangeCallback(nullptr);
  ConVar var("svc_global", "a", FCVAR_UNLINKED);
  var.SetValue("b");
  m_pCvar->RemoveGlobalChangeCallback(GlobalLog);
  var.SetValue("c");
  EXPECT_EQ(g_GlobalLog, std::vector<std::string>{"svc_global:a"});
}

struct RecordingDisplay : IConsoleDisplayFunc {
  void ColorPrint(const Color &clr, const char *pMessage) override {
    m_Log += "color(" + std::to_string(clr.r()) + ")" + pMessage;
  }
  void Print(const char *pMessage) override {
    m_Log += std::string("plain:") + pMessage;
    if (m_pRemoveOnPrint)
      m_pRemoveOnPrint->RemoveConsoleDisplayFunc(this);
  }
  void DPrint(const char *pMessage) override { m_Log += std::string("dev:") + pMessage; }
  std::string m_Log;
  ICvar *m_pRemoveOnPrint = nullptr;
};

TEST_F(CvarService, PrintsGoToEveryDisplay) {
  RecordingDisplay first, second;
  m_pCvar->InstallConsoleDisplayFunc(&first);
  m_pCvar->InstallConsoleDisplayFunc(&second);
  m_pCvar->InstallConsoleDisplayFunc(&second);
  m_pCvar->ConsolePrintf("%d;", 5);
  m_pCvar->ConsoleColorPrintf(Color(200, 0, 0), "%s;", "red");
  m_pCvar->ConsoleDPrintf("x;");
  second.m_pRemoveOnPrint = m_pCvar;
  m_pCvar->ConsolePrintf("bye;");
  m_pCvar->ConsolePrintf("after;");
  m_pCvar->RemoveConsoleDisplayFunc(&first);
  m_pCvar->ConsolePrintf("none;");

  EXPECT_EQ(first.m_Log, "plain:5;color(200)red;dev:x;plain:bye;plain:after;");
  EXPECT_EQ(second.m_Log, "plain:5;color(200)red;dev:x;plain:bye;");
  // Long text is cut, not overrun.
  m_pCvar->InstallConsoleDisplayFunc(&first);
  first.m_Log.clear();
  m_pCvar->ConsolePrintf("%s", std::string(10000, 'z').c_str());
  EXPECT_EQ(first.m_Log.size(), std::string("plain:").size() + 4095);
  m_pCvar->RemoveConsoleDisplayFunc(&first);
}

TEST_F(CvarService, DllIdentifiersAreNeverReused) {
  const CVarDLLIdentifier_t first = m_pCvar->AllocateDLLIdentifier();
  const CVarDLLIdentifier_t second = m_pCvar->AllocateDLLIdentifier();
  EXPECT_GE(first, 0);
  EXPECT_GT(second, first);
}

} // namespace
