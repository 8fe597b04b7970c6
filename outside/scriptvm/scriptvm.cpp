// The script VM manager and a recording VM: it keeps everything the game
// binds (functions, classes, instances, values) and the scripts it is asked
// to compile and run, calls bound native functions when asked to, saves and
// restores its values, and interprets no script language. PrintState lists
// the bindings, which is how the game's set is checked.
#include "scriptvm/iscriptvm.h"

#include "appframework/baseappsystem.h"
#include "basis0/dbg.h"
#include "basis1/utlbuffer.h"
#include "vmstate.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

const char *ScriptFieldTypeName(int16_t eType) {
  switch (eType) {
  case FIELD_VOID:
    return "void";
  case FIELD_FLOAT:
    return "float";
  case FIELD_VECTOR:
    return "vector";
  case FIELD_INTEGER:
    return "integer";
  case FIELD_BOOLEAN:
    return "boolean";
  case FIELD_CHARACTER:
    return "character";
  case FIELD_CSTRING:
    return "cstring";
  case FIELD_HSCRIPT:
    return "hscript";
  case FIELD_VARIANT:
    return "variant";
  default:
    return "unknown_script_type";
  }
}

namespace {

const char *const kLanguageLabels[SL_NUM] = {"", "gamemonkey", "squirrel", "lua", "python"};

enum class ObjectKind { Compiled, Function, Instance };

struct ScriptObject {
  ObjectKind kind;
  std::string name;                            // debug name, function name or instance id
  ScriptFunctionBinding_t *pBinding = nullptr; // Function: the native binding
  ScriptClassDesc_t *pClass = nullptr;         // Instance
  void *pInstance = nullptr;                   // Instance
};

// A value as the VM keeps it: text and vectors are owned copies.
struct StoredValue {
  int16_t type = FIELD_VOID;
  ScriptVariant_t variant;
  std::string text;
  Vector vector;
};

class CRecordingScriptVM final : public IScriptVM {
public:
  explicit CRecordingScriptVM(ScriptLanguage_t language) : m_Language(language) {}

  bool Init() override { return true; }
  void Shutdown() override {}
  bool AttachDebugger() override {
    Log("debugger");
    return false;
  }
  ScriptLanguage_t LanguageId() override { return m_Language; }
  const char *LanguageLabel() override { return kLanguageLabels[m_Language]; }
  void Advance(float) override { ++m_nFrames; }

  ScriptStatus_t RunCompiled(HSCRIPT hScript, HSCRIPT, bool) override {
    const ScriptObject *pObject = Find(hScript, ObjectKind::Compiled);
    if (!pObject)
      return SCRIPT_ERROR;
    Log("run " + pObject->name);
    return SCRIPT_DONE;
  }
  ScriptStatus_t RunScriptText(const char *pszScript, bool) override {
    Log(std::string("text ") + (pszScript ? pszScript : ""));
    return SCRIPT_DONE;
  }
  HSCRIPT CompileText(const char *, const char *pszDebugName) override {
    return NewObject({ObjectKind::Compiled, pszDebugName ? pszDebugName : "unnamed"});
  }
  void FreeCompiled(HSCRIPT hScript) override { Free(hScript, ObjectKind::Compiled); }

  HSCRIPT FindFunction(const char *pszFunction, HSCRIPT hScope) override {
    if (!pszFunction || hScope)
      return nullptr;
    auto it = m_Functions.find(pszFunction);
    if (it == m_Functions.end())
      return nullptr;
    ScriptObject object{ObjectKind::Function, pszFunction};
    object.pBinding = it->second;
    return NewObject(object);
  }
  void FreeFunction(HSCRIPT hFunction) override { Free(hFunction, ObjectKind::Function); }
  ScriptStatus_t CallFunction(HSCRIPT hFunction, ScriptVariant_t *pArgs, int nArgs, ScriptVariant_t *pReturn,
                              HSCRIPT, bool) override {
    const ScriptObject *pObject = Find(hFunction, ObjectKind::Function);
    if (!pObject || !pObject->pBinding->m_pfnBinding)
      return SCRIPT_ERROR;
    ScriptFunctionBinding_t *pBinding = pObject->pBinding;
    const bool ok = pBinding->m_pfnBinding(pBinding->m_pFunction, nullptr, pArgs, nArgs, pReturn);
    return ok ? SCRIPT_DONE : SCRIPT_ERROR;
  }

  void AddGlobalFunction(ScriptFunctionBinding_t *pScriptFunction) override {
    m_Functions[pScriptFunction->m_desc.m_pszScriptName] = pScriptFunction;
    Log(std::string("function ") + pScriptFunction->m_desc.m_pszScriptName);
  }
  bool AddClass(ScriptClassDesc_t *pClassDesc) override {
    if (m_Classes.count(pClassDesc->m_pszScriptName))
      return true;
    m_Classes[pClassDesc->m_pszScriptName] = pClassDesc;
    Log(std::string("class ") + pClassDesc->m_pszScriptName);
    for (int i = 0; i < pClassDesc->m_nFunctionBindings; ++i)
      Log(std::string("method ") + pClassDesc->m_pszScriptName + "." +
          pClassDesc->m_pFunctionBindings[i].m_desc.m_pszScriptName);
    return true;
  }
  HSCRIPT AddInstance(ScriptClassDesc_t *pDesc, void *pInstance) override {
    if (!pDesc || !pInstance)
      return nullptr;
    AddClass(pDesc);
    char id[128];
    MakeUniqueKey(pDesc->m_pszScriptName, id, sizeof(id));
    ScriptObject object{ObjectKind::Instance, id};
    object.pClass = pDesc;
    object.pInstance = pInstance;
    return NewObject(object);
  }
  void *InstanceObject(HSCRIPT hInstance, ScriptClassDesc_t *pExpectedType) override {
    const ScriptObject *pObject = Find(hInstance, ObjectKind::Instance);
    if (!pObject)
      return nullptr;
    if (!pExpectedType)
      return pObject->pInstance;
    for (const ScriptClassDesc_t *pDesc = pObject->pClass; pDesc; pDesc = pDesc->m_pBaseDesc)
      if (pDesc == pExpectedType)
        return pObject->pInstance;
    return nullptr;
  }
  void RemoveInstance(HSCRIPT hInstance) override { Free(hInstance, ObjectKind::Instance); }

  bool MakeUniqueKey(const char *pszRoot, char *pBuf, int nBufSize) override {
    if (!pBuf || nBufSize <= 0)
      return false;
    const int n = snprintf(pBuf, size_t(nBufSize), "%s_%u", pszRoot ? pszRoot : "", ++m_nUniqueKeys);
    return n >= 0 && n < nBufSize;
  }
  bool PutValue(HSCRIPT hScope, const char *pszKey, const ScriptVariant_t &value) override {
    if (!pszKey)
      return false;
    StoredValue &stored = m_Values[ScopeKey(hScope, pszKey)];
    Store(stored, value);
    if (!hScope)
      Log(std::string("value ") + pszKey);
    return true;
  }
  bool FetchValue(HSCRIPT hScope, const char *pszKey, ScriptVariant_t *pValue) override {
    if (!pszKey)
      return false;
    auto it = m_Values.find(ScopeKey(hScope, pszKey));
    if (it == m_Values.end())
      return false;
    if (pValue)
      *pValue = it->second.variant;
    return true;
  }

  void SaveState(CUtlBuffer *pBuffer) override;
  void LoadState(CUtlBuffer *pBuffer) override;
  void PrintState() override {
    for (const std::string &line : m_Log)
      Msg("%s\n", line.c_str());
  }
  bool RaiseScriptError(const char *pszText) override {
    Log(std::string("error ") + (pszText ? pszText : ""));
    return true;
  }

private:
  static std::string ScopeKey(HSCRIPT hScope, const char *pszKey) {
    return std::to_string(reinterpret_cast<uintptr_t>(hScope)) + ":" + pszKey;
  }
  void Store(StoredValue &stored, const ScriptVariant_t &value) {
    stored.type = value.m_type;
    stored.variant = value;
    if (value.m_type == FIELD_CSTRING) {
      stored.text = value.m_pszString ? value.m_pszString : "";
      stored.variant.m_pszString = stored.text.c_str();
    } else if (value.m_type == FIELD_VECTOR) {
      stored.vector = value.m_pVector ? *value.m_pVector : vec3_origin;
      stored.variant.m_pVector = &stored.vector;
    }
  }
  void Log(std::string line) { m_Log.push_back(std::move(line)); }
  HSCRIPT NewObject(ScriptObject object) {
    const uintptr_t id = ++m_nLastObject;
    m_Objects[id] = std::make_unique<ScriptObject>(std::move(object));
    return reinterpret_cast<HSCRIPT>(id);
  }
  ScriptObject *Find(HSCRIPT h, ObjectKind kind) const {
    auto it = m_Objects.find(reinterpret_cast<uintptr_t>(h));
    return it != m_Objects.end() && it->second->kind == kind ? it->second.get() : nullptr;
  }
  void Free(HSCRIPT h, ObjectKind kind) {
    if (Find(h, kind))
      m_Objects.erase(reinterpret_cast<uintptr_t>(h));
  }

  ScriptLanguage_t m_Language;
  int m_nFrames = 0;
  unsigned m_nUniqueKeys = 0;
  uintptr_t m_nLastObject = 0;
  std::vector<std::string> m_Log;
  std::map<std::string, ScriptFunctionBinding_t *> m_Functions;
  std::map<std::string, ScriptClassDesc_t *> m_Classes;
  std::map<uintptr_t, std::unique_ptr<ScriptObject>> m_Objects;
  std::map<std::string, StoredValue> m_Values;
};

void CRecordingScriptVM::SaveState(CUtlBuffer *pBuffer) {
  SavedVMState state;
  std::vector<uintptr_t> instanceIds;
  for (const auto &[id, pObject] : m_Objects) {
    if (pObject->kind != ObjectKind::Instance)
      continue;
    instanceIds.push_back(id);
    state.instances.push_back({pObject->pClass->m_pszScriptName, pObject->name});
  }
  const std::string rootPrefix = ScopeKey(nullptr, "");
  for (const auto &[key, stored] : m_Values) {
    if (key.compare(0, rootPrefix.size(), rootPrefix) != 0)
      continue;
    SavedVMValue value;
    value.key = key.substr(rootPrefix.size());
    value.type = stored.type;
    value.text = stored.text;
    value.vector = stored.vector;
    value.floatValue = stored.variant.m_float;
    value.intValue = stored.type == FIELD_BOOLEAN ? stored.variant.m_bool : stored.variant.m_int;
    if (stored.type == FIELD_HSCRIPT)
      for (size_t i = 0; i < instanceIds.size(); ++i)
        if (instanceIds[i] == reinterpret_cast<uintptr_t>(stored.variant.m_hScript))
          value.instanceRef = uint32_t(i + 1);
    state.values.push_back(std::move(value));
  }
  WriteVMState(*pBuffer, state);
}

// The whole state is read first and replaces the VM's only when sound, so
// damaged bytes leave the running state alone.
void CRecordingScriptVM::LoadState(CUtlBuffer *pBuffer) {
  SavedVMState state;
  if (!ReadVMState(*pBuffer, state)) {
    Warning("Script state is damaged; not restored\n");
    return;
  }
  m_Values.clear();
  std::vector<HSCRIPT> restored(state.instances.size(), nullptr);
  for (size_t i = 0; i < state.instances.size(); ++i) {
    auto itClass = m_Classes.find(state.instances[i].className);
    if (itClass == m_Classes.end())
      continue;
    ScriptClassDesc_t *pDesc = itClass->second;
    ScriptObject object{ObjectKind::Instance, state.instances[i].id};
    object.pClass = pDesc;
    HSCRIPT hInstance = NewObject(object);
    void *pBound = pDesc->pHelper
                       ? pDesc->pHelper->BindRestored(hInstance, nullptr, state.instances[i].id.c_str())
                       : nullptr;
    if (!pBound) {
      Free(hInstance, ObjectKind::Instance);
      continue;
    }
    Find(hInstance, ObjectKind::Instance)->pInstance = pBound;
    restored[i] = hInstance;
  }
  for (const SavedVMValue &saved : state.values) {
    ScriptVariant_t value;
    value.m_type = saved.type;
    switch (saved.type) {
    case FIELD_CSTRING:
      value.m_pszString = saved.text.c_str();
      break;
    case FIELD_VECTOR:
      value.m_pVector = &saved.vector;
      break;
    case FIELD_HSCRIPT:
      value.m_hScript = saved.instanceRef ? restored[saved.instanceRef - 1] : nullptr;
      break;
    case FIELD_FLOAT:
      value.m_float = saved.floatValue;
      break;
    case FIELD_BOOLEAN:
      value.m_bool = saved.intValue != 0;
      break;
    default:
      value.m_int = saved.intValue;
      break;
    }
    Store(m_Values[ScopeKey(nullptr, saved.key.c_str())], value);
  }
}

class CScriptVMManager final : public CBaseAppSystem<IScriptVMManager> {
public:
  IScriptVM *CreateMachine(ScriptLanguage_t language) override {
    if (language <= SL_NONE || language >= SL_NUM)
      return nullptr;
    return new CRecordingScriptVM(language);
  }
  void DestroyMachine(IScriptVM *pVM) override { delete static_cast<CRecordingScriptVM *>(pVM); }
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CScriptVMManager, IScriptVMManager, SCRIPTMANAGER_INTERFACE_VERSION);
