// The server's script VM: its start with the bindings, languages, finding
// and compiling script files, the include limit, and the bound functions as
// scripts call them.
#include "vscript_test_support.h"

#include "scripting/scriptbinding.h"
#include "scripting/vscript_keyvalues.h"

#include "basis1/keyvalues.h"
#include "seams/scripting_seam.h"

#include "../entity/entity_slots.h"
#include "entitylist/entitylist.h"

#include <vector>

namespace {

TEST_F(ScriptVMTest, WithoutAManagerNothingStarts) {
  scriptmanager = nullptr;
  EXPECT_FALSE(StartServerScriptVM());
  EXPECT_EQ(g_pScriptVM, nullptr);
  EXPECT_FALSE(RunScriptFileInScope("mapspawn", nullptr));
  EXPECT_EQ(CompileScriptFile("mapspawn"), nullptr);
}

TEST_F(ScriptVMTest, StartRegistersFunctionsClassesAndEntitiesThenRunsMapspawn) {
  m_Game.Write("scripts/scriptvms/mapspawn.nut", "printl(\"hello\")\n");
  ASSERT_TRUE(StartServerScriptVM());
  EXPECT_EQ(g_pScriptVM->LanguageId(), SL_SQUIRREL);
  const std::string log = Bindings();
  // The global functions, in registration order, before anything else.
  std::string expected;
  for (const char *pName :
       {"ShowMessage", "SendToConsole", "GetMapName", "LoopSinglePlayerMaps", "TraceLine", "Time",
        "FrameTime", "DoEntFire", "EntFireByHandle", "DoUniqueString", "CreateSceneEntity", "DebugDrawBox",
        "DebugDrawLine", "DoIncludeScript", "CreateProp", "RecordAchievementEvent", "GetDeveloperLevel"})
    expected += std::string("function ") + pName + "\n";
  EXPECT_EQ(log.compare(0, expected.size(), expected), 0) << log;
  for (const char *pLine :
       {"class CEntities\n", "method CEntities.FindByClassnameWithin\n", "class CScriptKeyValues\n",
        "method CScriptKeyValues.ReleaseKeyValues\n", "class CBaseEntity\n", "value Entities\n",
        "text \nfunction UniqueString", "run mapspawn.nut\n"})
    EXPECT_NE(log.find(pLine), std::string::npos) << pLine << " in:\n" << log;
  EXPECT_LT(log.find("value Entities"), log.find("text \nfunction UniqueString"))
      << "the built-in script after";
  EXPECT_LT(log.find("text \nfunction UniqueString"), log.find("run mapspawn.nut"));
  ScriptVariant_t entities;
  ASSERT_TRUE(g_pScriptVM->FetchValue(nullptr, "Entities", &entities));
  EXPECT_EQ(entities.m_type, FIELD_HSCRIPT);
}

TEST_F(ScriptVMTest, LanguageFromTheCommandLine) {
  struct Case {
    const char *commandLine;
    int language; // SL_NONE: no VM
  } cases[] = {{"game -scriptlang PYTHON", SL_PYTHON},
               {"game -scriptlang squirrel", SL_SQUIRREL},
               {"game -scriptlang GameMonkey", SL_GAMEMONKEY},
               {"game -scriptlang lua", SL_NONE},
               {"game -scriptlang cobol", SL_NONE},
               {"game", SL_SQUIRREL}};
  for (const Case &c : cases) {
    CommandLine()->CreateCmdLine(c.commandLine);
    EXPECT_EQ(StartServerScriptVM(), c.language != SL_NONE) << c.commandLine;
    EXPECT_EQ(g_pScriptVM ? int(g_pScriptVM->LanguageId()) : SL_NONE, c.language) << c.commandLine;
    StopVM();
  }
}

TEST_F(ScriptVMTest, ScriptFilesAreFoundByTheLanguagesExtension) {
  m_Game.Write("scripts/scriptvms/foo.nut", "x <- 1\n");
  m_Game.Write("scripts/scriptvms/empty.nut", "");
  ASSERT_TRUE(StartServerScriptVM());
  struct Case {
    const char *name;
    bool runs;
    const char *warning;
  } cases[] = {
      {"foo", true, ""},
      {"foo.nut", true, ""},
      {"foo.NUT", false, "Script file type does not match VM type\n"},
      {"a.b/c", false, "Script file type does not match VM type\n"},
      {"missing", false, "Script not found (scripts/scriptvms/missing.nut) \n"},
      {"empty", false, ""},
      {"", false, "Cannot run script: NULL script name\n"},
  };
  for (const Case &c : cases) {
    CGameWarningRecorder log;
    EXPECT_EQ(RunScriptFileInScope(c.name, nullptr), c.runs) << c.name;
    EXPECT_EQ(log.text, c.warning) << c.name;
    EXPECT_EQ(ScriptIncludeDepth(), 0);
  }
  EXPECT_NE(Bindings().find("run foo.nut\nrun foo.nut\n"), std::string::npos);
}

TEST_F(ScriptVMTest, PythonHandsTheScriptsNameOnWithoutReadingIt) {
  CommandLine()->CreateCmdLine("game -scriptlang python");
  ASSERT_TRUE(StartServerScriptVM());
  EXPECT_TRUE(RunScriptFileInScope("tool", nullptr)) << "no file is read for this language";
  EXPECT_NE(Bindings().find("run tool.py\n"), std::string::npos);
}

// Calls a bound global function as a script would.
bool CallScript(const char *pszName, std::vector<ScriptVariant_t> args, ScriptVariant_t *pReturn = nullptr) {
  HSCRIPT hFunction = g_pScriptVM->FindFunction(pszName);
  if (!hFunction)
    return false;
  const bool ok = g_pScriptVM->CallFunction(hFunction, args.data(), int(args.size()), pReturn, nullptr,
                                            true) == SCRIPT_DONE;
  g_pScriptVM->FreeFunction(hFunction);
  return ok;
}

TEST_F(ScriptVMTest, EntFireQueuesWithItsRules) {
  ASSERT_TRUE(StartServerScriptVM());
  const ScriptVariant_t none(static_cast<HSCRIPT>(nullptr));
  const int before = EventQueue_LastScriptEvent().nEvents;
  ASSERT_TRUE(CallScript("DoEntFire", {"door", "", "", -5.0f, none, none}));
  const QueuedScriptEvent_t &event = EventQueue_LastScriptEvent();
  EXPECT_EQ(event.nEvents, before + 1);
  EXPECT_EQ(event.target, "door");
  EXPECT_EQ(event.action, "Use");
  EXPECT_EQ(event.flDelay, 0.0f);
  ASSERT_TRUE(CallScript("DoEntFire", {"door", "Open", "5", 2.5f, none, none}));
  EXPECT_EQ(EventQueue_LastScriptEvent().action, "Open");
  EXPECT_EQ(EventQueue_LastScriptEvent().value, "5");
  EXPECT_EQ(EventQueue_LastScriptEvent().flDelay, 2.5f);

  // With players on the net, the server-command entity takes nothing.
  m_Globals.maxClients = 8;
  ASSERT_TRUE(CallScript("DoEntFire", {"Point_ServerCommand", "Command", "quit", 0.0f, none, none}));
  EXPECT_EQ(EventQueue_LastScriptEvent().nEvents, before + 2);
  m_Globals.maxClients = 1;
  ASSERT_TRUE(CallScript("DoEntFire", {"point_servercommand", "Command", "echo", 0.0f, none, none}));
  EXPECT_EQ(EventQueue_LastScriptEvent().nEvents, before + 3);

  CGameWarningRecorder log;
  ASSERT_TRUE(CallScript("EntFireByHandle", {none, "Use", "", 0.0f, none, none}));
  EXPECT_EQ(log.text, "ScriptVM error: DoEntFire was passed an invalid entity instance.\n");
  EXPECT_EQ(EventQueue_LastScriptEvent().nEvents, before + 3);
}

TEST_F(ScriptVMTest, AdaptersCheckArgumentsAndTypeTheResult) {
  ASSERT_TRUE(StartServerScriptVM());
  m_Globals.curtime = 12.5f;
  ScriptVariant_t result;
  ASSERT_TRUE(CallScript("Time", {}, &result));
  EXPECT_EQ(result.m_type, FIELD_FLOAT);
  EXPECT_EQ(result.m_float, 12.5f);
  EXPECT_FALSE(CallScript("Time", {1}, &result)) << "wrong count";
  EXPECT_FALSE(CallScript("Time", {})) << "a result with nowhere to go";
  ASSERT_TRUE(CallScript("GetMapName", {}, &result));
  EXPECT_EQ(result.m_type, FIELD_CSTRING);
  EXPECT_STREQ(result.m_pszString, "");
  ASSERT_TRUE(CallScript("DoUniqueString", {static_cast<const char *>(nullptr)}, &result))
      << "a null text arrives as the empty text";
  ASSERT_TRUE(CallScript("DoUniqueString", {"root"}, &result));
  const std::string first = result.m_pszString;
  ASSERT_TRUE(CallScript("DoUniqueString", {"root"}, &result));
  EXPECT_NE(first, result.m_pszString);
  EXPECT_EQ(first.rfind("root", 0), 0u);
  // Index 0 records for no player and says nothing.
  CGameWarningRecorder log;
  ASSERT_TRUE(CallScript("RecordAchievementEvent", {"ACH", 0}));
  EXPECT_EQ(log.text, "");
}

// Calls a method of the "Entities" object as a script would.
HSCRIPT CallEntities(const char *pszMethod, std::vector<ScriptVariant_t> args) {
  ScriptVariant_t entities;
  if (!g_pScriptVM->FetchValue(nullptr, "Entities", &entities))
    return nullptr;
  for (ScriptClassDesc_t *pDesc = ScriptClassDescList(); pDesc; pDesc = pDesc->m_pNextDesc) {
    if (std::string(pDesc->m_pszScriptName) != "CEntities")
      continue;
    void *pIterator = g_pScriptVM->InstanceObject(entities.m_hScript, pDesc);
    for (int i = 0; i < pDesc->m_nFunctionBindings; ++i) {
      ScriptFunctionBinding_t &binding = pDesc->m_pFunctionBindings[i];
      if (std::string(binding.m_desc.m_pszScriptName) != pszMethod)
        continue;
      EXPECT_EQ(binding.m_flags, unsigned(SF_MEMBER_FUNC));
      ScriptVariant_t result;
      if (!binding.m_pfnBinding(binding.m_pFunction, pIterator, args.data(), int(args.size()), &result))
        return INVALID_HSCRIPT;
      EXPECT_EQ(result.m_type, FIELD_HSCRIPT);
      return result.m_hScript;
    }
  }
  return INVALID_HSCRIPT;
}

TEST_F(ScriptVMTest, EntitiesWalksTheEntityList) {
  EntitySlots slots;
  CBaseEntity *a = slots.Networked();
  CBaseEntity *b = slots.Networked();
  a->m_iClassname = MAKE_STRING("info_target");
  b->m_iClassname = MAKE_STRING("light");
  gEntList.UpdateName(a, a->m_iClassname, NULL_STRING);
  gEntList.UpdateName(b, b->m_iClassname, NULL_STRING);
  ASSERT_TRUE(StartServerScriptVM());
  const ScriptVariant_t none(static_cast<HSCRIPT>(nullptr));
  HSCRIPT hFirst = CallEntities("First", {});
  EXPECT_EQ(ToEnt(hFirst), a);
  EXPECT_EQ(CallEntities("Next", {none}), hFirst) << "null starts at the beginning";
  EXPECT_EQ(ToEnt(CallEntities("Next", {ScriptVariant_t(hFirst)})), b);
  EXPECT_EQ(ToEnt(CallEntities("FindByClassname", {none, "light"})), b);
  EXPECT_EQ(CallEntities("FindByClassname", {ScriptVariant_t(ToHScript(b)), "light"}), nullptr);
  ScriptVariant_t entities;
  ASSERT_TRUE(g_pScriptVM->FetchValue(nullptr, "Entities", &entities));
  EXPECT_EQ(ToEnt(entities.m_hScript), nullptr) << "the iterator is no entity";
  EXPECT_EQ(CallEntities("First", {1}), INVALID_HSCRIPT) << "wrong count";
  a->m_hScriptInstance = nullptr;
  b->m_hScriptInstance = nullptr;
}

TEST_F(ScriptVMTest, KeyValuesFoundInATreeAreNotFreedWithTheirWrapper) {
  ASSERT_TRUE(StartServerScriptVM());
  KeyValues *pTree = new KeyValues("root");
  pTree->FindKey("sub", true)->SetInt("n", 7);
  auto *pRoot = new CScriptKeyValues(pTree); // owns the tree, as native code hands it over
  HSCRIPT hSub = pRoot->ScriptFindKey("sub");
  auto *pSub = static_cast<CScriptKeyValues *>(g_pScriptVM->InstanceObject(hSub, ScriptKeyValuesDesc()));
  ASSERT_NE(pSub, nullptr);
  EXPECT_EQ(pSub->ScriptGetKeyValueInt("n"), 7);
  EXPECT_TRUE(pSub->ScriptGetKeyValueBool("n"));
  EXPECT_STREQ(pSub->ScriptGetKeyValueString("missing"), "");
  ScriptKeyValuesDesc()->m_pfnDestruct(pSub); // the script let go of the sub key
  g_pScriptVM->RemoveInstance(hSub);
  EXPECT_EQ(pTree->FindKey("sub")->GetInt("n"), 7) << "the tree keeps its node";
  ScriptKeyValuesDesc()->m_pfnDestruct(pRoot);
}

} // namespace
