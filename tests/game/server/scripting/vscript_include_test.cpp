// Nested script files: a VM whose scripts include the next file shows the
// include limit, the error raised for a failed include and the depth
// restored on every path.
#include "vscript_test_support.h"

#include "appframework/baseappsystem.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Runs scripts of the one form "include <name>" by calling the bound
// DoIncludeScript; everything else is accepted and ignored.
class IncludingVM final : public IScriptVM {
public:
  bool Init() override { return true; }
  void Shutdown() override {}
  bool AttachDebugger() override { return false; }
  ScriptLanguage_t LanguageId() override { return SL_SQUIRREL; }
  const char *LanguageLabel() override { return "squirrel"; }
  void Advance(float) override {}
  ScriptStatus_t RunCompiled(HSCRIPT hScript, HSCRIPT, bool) override {
    const std::string &text = m_Scripts.at(hScript);
    ++runs;
    if (text.rfind("include ", 0) != 0)
      return SCRIPT_DONE;
    const std::string name = text.substr(8, text.find('\n') - 8);
    ScriptVariant_t args[2] = {ScriptVariant_t(name.c_str()), ScriptVariant_t(static_cast<HSCRIPT>(nullptr))};
    ScriptVariant_t result;
    ScriptFunctionBinding_t *pInclude = m_Functions.at("DoIncludeScript");
    pInclude->m_pfnBinding(pInclude->m_pFunction, nullptr, args, 2, &result);
    return result.m_bool ? SCRIPT_DONE : SCRIPT_ERROR;
  }
  ScriptStatus_t RunScriptText(const char *, bool) override { return SCRIPT_DONE; }
  HSCRIPT CompileText(const char *pszScript, const char *) override {
    HSCRIPT h = reinterpret_cast<HSCRIPT>(++m_nNext);
    m_Scripts[h] = pszScript ? pszScript : "";
    return h;
  }
  void FreeCompiled(HSCRIPT) override {}
  HSCRIPT FindFunction(const char *, HSCRIPT) override { return nullptr; }
  void FreeFunction(HSCRIPT) override {}
  ScriptStatus_t CallFunction(HSCRIPT, ScriptVariant_t *, int, ScriptVariant_t *, HSCRIPT, bool) override {
    return SCRIPT_ERROR;
  }
  void AddGlobalFunction(ScriptFunctionBinding_t *pBinding) override {
    m_Functions[pBinding->m_desc.m_pszScriptName] = pBinding;
  }
  bool AddClass(ScriptClassDesc_t *) override { return true; }
  HSCRIPT AddInstance(ScriptClassDesc_t *, void *) override { return nullptr; }
  void *InstanceObject(HSCRIPT, ScriptClassDesc_t *) override { return nullptr; }
  void RemoveInstance(HSCRIPT) override {}
  bool MakeUniqueKey(const char *, char *, int) override { return false; }
  bool PutValue(HSCRIPT, const char *, const ScriptVariant_t &) override { return true; }
  bool FetchValue(HSCRIPT, const char *, ScriptVariant_t *) override { return false; }
  void SaveState(CUtlBuffer *) override {}
  void LoadState(CUtlBuffer *) override {}
  void PrintState() override {}
  bool RaiseScriptError(const char *pszText) override {
    errors.push_back(pszText);
    return true;
  }

  int runs = 0;
  std::vector<std::string> errors;

private:
  uintptr_t m_nNext = 0;
  std::map<HSCRIPT, std::string> m_Scripts;
  std::map<std::string, ScriptFunctionBinding_t *> m_Functions;
};

class IncludingManager final : public CBaseAppSystem<IScriptVMManager> {
public:
  IScriptVM *CreateMachine(ScriptLanguage_t) override { return &vm; }
  void DestroyMachine(IScriptVM *) override {}
  IncludingVM vm;
};

TEST_F(ScriptVMTest, TheEighteenthNestedIncludeOverflows) {
  IncludingManager manager;
  scriptmanager = &manager;
  struct Forget {
    ~Forget() { g_pScriptVM = nullptr; }
  } forget; // the VM is the manager's member, gone with it
  // inc0 includes inc1, ... inc17 includes inc18.
  for (int i = 0; i < 19; ++i)
    m_Game.Write("scripts/scriptvms/inc" + std::to_string(i) + ".nut",
                 "include inc" + std::to_string(i + 1) + "\n");
  ASSERT_TRUE(StartServerScriptVM());
  manager.vm.runs = 0;
  CGameWarningRecorder log;
  EXPECT_FALSE(RunScriptFileInScope("inc0", nullptr));
  EXPECT_EQ(manager.vm.runs, 17) << "files 0 to 16 ran";
  EXPECT_EQ(ScriptIncludeDepth(), 0);
  const size_t at = log.text.find("IncludeScript stack overflow\n");
  ASSERT_NE(at, std::string::npos) << log.text;
  EXPECT_EQ(log.text.find("IncludeScript stack overflow\n", at + 1), std::string::npos);
  ASSERT_FALSE(manager.vm.errors.empty());
  EXPECT_EQ(manager.vm.errors.front(), "Failed to include script \"inc17\"");

  // Sixteen levels of nesting are fine.
  m_Game.Write("scripts/scriptvms/inc15.nut", "done\n");
  manager.vm.errors.clear();
  EXPECT_TRUE(RunScriptFileInScope("inc0", nullptr));
  EXPECT_TRUE(manager.vm.errors.empty());
  EXPECT_EQ(ScriptIncludeDepth(), 0);
}

} // namespace
