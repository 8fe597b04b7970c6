// scriptvm: the script virtual machine and its manager ("ScriptVMManager009").
// The server library creates one VM per level through the manager, binds
// native functions, classes and values into it, compiles and runs script
// text, and saves and restores its state. Languages are numbered; the
// manager refuses a language it cannot serve (null machine) and every caller
// then behaves as with no scripting. A VM is used from the main thread only.
#pragma once

#include "appframework/iappsystem.h"
#include "datamap.h"
#include "mathlib/vector.h"

#include <cstdint>

#define SCRIPTMANAGER_INTERFACE_VERSION "ScriptVMManager009"

class CUtlBuffer;

struct HSCRIPT__;
using HSCRIPT = HSCRIPT__ *;
// For scopes, the null handle value is -1 (INVALID_HSCRIPT); elsewhere null.
#define INVALID_HSCRIPT ((HSCRIPT)-1)

enum ScriptLanguage_t {
  SL_NONE,
  SL_GAMEMONKEY,
  SL_SQUIRREL,
  SL_LUA,
  SL_PYTHON,
  SL_NUM,
  SL_DEFAULT = SL_SQUIRREL,
};

// Value tags: the data-description field types plus four of the VM's own.
enum ExtendedFieldType : int16_t {
  FIELD_TYPEUNKNOWN = FIELD_TYPECOUNT,
  FIELD_CSTRING,
  FIELD_HSCRIPT,
  FIELD_VARIANT,
};
using ScriptDataType_t = int16_t;

// The type's name in script help output; "unknown_script_type" for others.
const char *ScriptFieldTypeName(int16_t eType);

// A value crossing the VM boundary: the value, its type tag and flags (0).
struct ScriptVariant_t {
  union {
    int m_int;
    float m_float;
    bool m_bool;
    const char *m_pszString;
    const Vector *m_pVector;
    HSCRIPT m_hScript;
  };
  int16_t m_type = FIELD_VOID;
  int16_t m_flags = 0;

  ScriptVariant_t() : m_int(0) {}
  ScriptVariant_t(int val) : m_int(val), m_type(FIELD_INTEGER) {}
  ScriptVariant_t(float val) : m_float(val), m_type(FIELD_FLOAT) {}
  ScriptVariant_t(bool val) : m_bool(val), m_type(FIELD_BOOLEAN) {}
  ScriptVariant_t(const char *val) : m_pszString(val), m_type(FIELD_CSTRING) {}
  ScriptVariant_t(const Vector *val) : m_pVector(val), m_type(FIELD_VECTOR) {}
  ScriptVariant_t(HSCRIPT val) : m_hScript(val), m_type(FIELD_HSCRIPT) {}
  bool IsNull() const { return m_type == FIELD_VOID; }
};

constexpr int SCRIPT_MAX_PARAMS = 8;

// What a native function looks like to scripts.
struct ScriptFuncDescriptor_t {
  const char *m_pszScriptName = nullptr;
  const char *m_pszFunction = nullptr;
  const char *m_pszDescription = nullptr;
  ScriptDataType_t m_ReturnType = FIELD_VOID;
  int m_nParams = 0;
  ScriptDataType_t m_Parameters[SCRIPT_MAX_PARAMS] = {};
};

// The adapter: checks the count, converts the arguments, calls the native
// function (on pContext for members) and stores the typed result. False
// when refused: wrong count, a member without its object, or a result
// expected with nowhere to put it.
using ScriptBindingFunc_t = bool (*)(void *pFunction, void *pContext, ScriptVariant_t *pArguments,
                                     int nArguments, ScriptVariant_t *pReturn);

enum { SF_MEMBER_FUNC = 0x01 };

struct ScriptFunctionBinding_t {
  ScriptFuncDescriptor_t m_desc;
  ScriptBindingFunc_t m_pfnBinding = nullptr;
  void *m_pFunction = nullptr;
  unsigned m_flags = 0;
};

// The per-class helper the VM consults for instances of a class.
class IScriptInstanceHelper {
public:
  virtual void *ProxyObject(void *p) { return p; }
  virtual bool DebugText(void *p, char *pBuf, int bufSize) { return false; }
  // The native object a restored instance stands for, or null.
  virtual void *BindRestored(HSCRIPT hInstance, void *pOld, const char *pszId) { return nullptr; }

protected:
  ~IScriptInstanceHelper() = default;
};

struct ScriptClassDesc_t {
  const char *m_pszScriptName = nullptr;
  const char *m_pszClassname = nullptr;
  const char *m_pszDescription = nullptr;
  ScriptClassDesc_t *m_pBaseDesc = nullptr;
  ScriptFunctionBinding_t *m_pFunctionBindings = nullptr;
  int m_nFunctionBindings = 0;
  void *(*m_pfnConstruct)() = nullptr;
  void (*m_pfnDestruct)(void *) = nullptr;
  IScriptInstanceHelper *pHelper = nullptr;
  ScriptClassDesc_t *m_pNextDesc = nullptr;
};

enum ScriptStatus_t { SCRIPT_ERROR = -1, SCRIPT_DONE, SCRIPT_RUNNING };

class IScriptVM {
public:
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual bool AttachDebugger() = 0;
  virtual ScriptLanguage_t LanguageId() = 0;
  virtual const char *LanguageLabel() = 0;
  virtual void Advance(float flFrameTime) = 0;

  virtual ScriptStatus_t RunCompiled(HSCRIPT hScript, HSCRIPT hScope = nullptr, bool bWait = true) = 0;
  virtual ScriptStatus_t RunScriptText(const char *pszScript, bool bWait = true) = 0;
  // Null text or a text that does not compile gives null.
  virtual HSCRIPT CompileText(const char *pszScript, const char *pszDebugName = nullptr) = 0;
  virtual void FreeCompiled(HSCRIPT hScript) = 0;

  virtual HSCRIPT FindFunction(const char *pszFunction, HSCRIPT hScope = nullptr) = 0;
  virtual void FreeFunction(HSCRIPT hFunction) = 0;
  virtual ScriptStatus_t CallFunction(HSCRIPT hFunction, ScriptVariant_t *pArgs, int nArgs,
                                      ScriptVariant_t *pReturn, HSCRIPT hScope, bool bWait) = 0;

  virtual void AddGlobalFunction(ScriptFunctionBinding_t *pScriptFunction) = 0;
  virtual bool AddClass(ScriptClassDesc_t *pClassDesc) = 0;
  virtual HSCRIPT AddInstance(ScriptClassDesc_t *pDesc, void *pInstance) = 0;
  // The native object, or null when the handle is no instance of the class
  // or of a class derived from it.
  virtual void *InstanceObject(HSCRIPT hInstance, ScriptClassDesc_t *pExpectedType = nullptr) = 0;
  virtual void RemoveInstance(HSCRIPT hInstance) = 0;

  virtual bool MakeUniqueKey(const char *pszRoot, char *pBuf, int nBufSize) = 0;
  virtual bool PutValue(HSCRIPT hScope, const char *pszKey, const ScriptVariant_t &value) = 0;
  virtual bool FetchValue(HSCRIPT hScope, const char *pszKey, ScriptVariant_t *pValue) = 0;

  // SaveState appends the whole state; LoadState replaces it, binding saved instances
  // back through their classes' helpers.
  virtual void SaveState(CUtlBuffer *pBuffer) = 0;
  virtual void LoadState(CUtlBuffer *pBuffer) = 0;
  virtual void PrintState() = 0;
  virtual bool RaiseScriptError(const char *pszText) = 0;

protected:
  ~IScriptVM() = default;
};

class IScriptVMManager : public IAppSystem {
public:
  // Null when the language cannot be served.
  virtual IScriptVM *CreateMachine(ScriptLanguage_t language = SL_DEFAULT) = 0;
  virtual void DestroyMachine(IScriptVM *pVM) = 0;
};
