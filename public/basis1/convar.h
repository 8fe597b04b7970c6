// Console variables and commands. Every module declares its variables and
// commands as global objects; their constructors chain them onto the
// module's list before its entry point runs, and ConVar_Register hands the
// whole list to the console-variable service (icvar.h) once the module has
// connected to it. The service then owns lookup, links same-named variables of
// different modules to one parent (every read and write of a linked variable
// goes to that parent) and calls the global change callbacks.
//
// Names, defaults and help texts are borrowed and must outlive the objects.
// All of this is main-thread code, except that a variable with a bit of
// FCVAR_DEFERRED_SET_MASK may be set from any thread (the set is queued in
// the service when it may not be applied there).
#pragma once

#include "basis0/dbg.h"
#include "basis1/utlvector.h"
#include "color.h"
#include "iconvar.h"
#include "icvar.h"

class CCommand;
class ConVar;
class ConCommand;
class ConCommandBase;

// This module's connection to the service (filled by ConnectBasis1Libraries).
extern ICvar *g_pCVar;

// The completion table of a completion function: at most 64 suggestions of
// at most 63 characters.
#define COMMAND_COMPLETION_MAXITEMS 64
#define COMMAND_COMPLETION_ITEM_LENGTH 64

// Receives each object of a registering module (and every object the module
// constructs afterwards); answers whether it took the object.
class IConCommandBaseAccessor {
public:
  virtual bool RegisterConCommandBase(ConCommandBase *pVar) = 0;

protected:
  ~IConCommandBaseAccessor() = default;
};

using FnCommandCallbackVoid_t = void (*)();
using FnCommandCallback_t = void (*)(const CCommand &command);
// Fills the table with suggestions for the partial line; returns their count.
using FnCommandCompletionCallback =
    int (*)(const char *partial, char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]);

// A command handler object.
class ICommandCallback {
public:
  virtual void CommandCallback(const CCommand &command) = 0;

protected:
  ~ICommandCallback() = default;
};

// A completion object: appends suggestions to the list as new[] texts (the
// list's owner frees them with delete[]) and returns how many it added.
class ICommandCompletionCallback {
public:
  virtual int CommandCompletionCallback(const char *pPartial, CUtlVector<char *> &commands) = 0;

protected:
  ~ICommandCompletionCallback() = default;
};

// The common base: name, help text, flags and the module-list link.
class ConCommandBase : public IConCommandBase {
public:
  ConCommandBase();
  ConCommandBase(const char *pName, const char *pHelpString = nullptr, int flags = 0);
  ~ConCommandBase() override;
  ConCommandBase(const ConCommandBase &) = delete;
  ConCommandBase &operator=(const ConCommandBase &) = delete;

  bool IsCommand() const override;
  // True when any of the bits is set.
  bool IsBitSet(int flag) const override;
  void AddFlags(int flags) override;
  void RemoveFlags(int flags) override;
  int GetFlags() const override;
  const char *GetName() const override;
  const char *GetHelpText() const override;
  bool IsRegistered() const override;
  CVarDLLIdentifier_t GetDLLIdentifier() const override;

  void SetRegistered(bool bRegistered) override;
  ConCommandBase *AsCommandBase() override { return this; }
  ConVar *AsConVar() override;
  ConCommand *AsConCommand() override;
  const char *GetDefault() const override;
  const char *GetString() const override;
  void SetParent(ConVar *pParent) override;
  ConCommandBase *CreateSplitScreenCopy(int nSlot) override;

protected:
  // Stores name, help and flags, puts the object on the module list (unless
  // FCVAR_UNLINKED) and, when the module has registered, registers it.
  virtual void Create(const char *pName, const char *pHelpString = nullptr, int flags = 0);
  // Hands the object to the module's installed accessor.
  virtual void Init();

  ConCommandBase *m_pNext = nullptr;
  bool m_bRegistered = false;
  const char *m_pszName = nullptr;
  const char *m_pszHelpString = nullptr;
  int m_nFlags = 0;

private:
  void Unlink();

  friend void ConVar_Register(int nCVarFlag, IConCommandBaseAccessor *pAccessor);
};

// A console command: a handler of one of three kinds and an optional
// completion handler.
class ConCommand : public ConCommandBase {
public:
  ConCommand(const char *pName, FnCommandCallbackVoid_t callback, const char *pHelpString = nullptr,
             int flags = 0, FnCommandCompletionCallback completionFunc = nullptr);
  ConCommand(const char *pName, FnCommandCallback_t callback, const char *pHelpString = nullptr,
             int flags = 0, FnCommandCompletionCallback completionFunc = nullptr);
  ConCommand(const char *pName, ICommandCallback *pCallback, const char *pHelpString = nullptr, int flags = 0,
             ICommandCompletionCallback *pCompletionCallback = nullptr);
  ~ConCommand() override;

  bool IsCommand() const override;
  ConCommand *AsConCommand() override { return this; }

  // Appends the suggestions for the partial line to the list (new[] texts)
  // and returns their number.
  virtual int AutoCompleteSuggest(const char *partial, CUtlVector<char *> &commands);
  virtual bool CanAutoComplete();
  virtual void Dispatch(const CCommand &command);
  // True when the command's handler is this function (one that takes the
  // arguments).
  bool RunsCallback(FnCommandCallback_t callback) const;

protected:
  // For owners that are their own callback objects: sets both objects once
  // the owner is constructed.
  void SetCallbackObjects(ICommandCallback *pCallback, ICommandCompletionCallback *pCompletionCallback);

private:
  union {
    FnCommandCallbackVoid_t m_fnCommandCallbackV1;
    FnCommandCallback_t m_fnCommandCallback;
    ICommandCallback *m_pCommandCallback;
  };
  union {
    FnCommandCompletionCallback m_fnCompletionCallback;
    ICommandCompletionCallback *m_pCommandCompletionCallback;
  };
  bool m_bHasCompletionCallback : 1;
  bool m_bUsingNewCommandCallback : 1;
  bool m_bUsingCommandCallbackInterface : 1;
};

// A console variable: text, float and int views of one value, optional
// bounds, and change callbacks. The parent holds the state.
class ConVar : public ConCommandBase, public IConVar {
public:
  ConVar(const char *pName, const char *pDefaultValue, int flags = 0);
  ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString);
  ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString, bool bMin,
         float fMin, bool bMax, float fMax);
  ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString,
         FnChangeCallback_t callback);
  ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString, bool bMin,
         float fMin, bool bMax, float fMax, FnChangeCallback_t callback);
  ~ConVar() override;

  // The flag word, name, help and registration are the parent's; RemoveFlags
  // acts on this object.
  bool IsCommand() const override;
  bool IsBitSet(int flag) const override;
  void AddFlags(int flags) override;
  int GetFlags() const override;
  const char *GetName() const override;
  const char *GetHelpText() const override;
  bool IsRegistered() const override;

  // IConVar: every setter goes to the parent.
  void SetValue(Color value) override;
  void SetValue(int nValue) override;
  void SetValue(float flValue) override;
  void SetValue(const char *pValue) override;
  const char *GetBaseName() const override;
  bool IsFlagSet(int nFlags) const override;
  int GetSplitScreenSlot() const override;

  ConVar *AsConVar() override { return this; }
  const char *GetDefault() const override;
  // The parent's text, or "FCVAR_NEVER_AS_STRING" for a numeric-only one.
  const char *GetString() const override;
  void SetParent(ConVar *pParent) override;
  ConCommandBase *CreateSplitScreenCopy(int nSlot) override;

  float GetFloat() const { return m_pParent->m_fValue; }
  int GetInt() const { return m_pParent->m_nValue; }
  bool GetBool() const { return GetInt() != 0; }
  Color GetColor() const;
  // The parent's bounds: false when it has none.
  bool GetMin(float &minVal) const;
  bool GetMax(float &maxVal) const;
  bool HasMin() const { return m_pParent->m_bHasMin; }
  bool HasMax() const { return m_pParent->m_bHasMax; }
  float GetMinValue() const { return m_pParent->m_fMinVal; }
  float GetMaxValue() const { return m_pParent->m_fMaxVal; }
  // Sets the parent back to its default text.
  void Revert();

  // Appends a callback to the parent's array (refusing null and duplicates
  // with a warning); when bInvoke is set, calls it at once with the current
  // value.
  void InstallChangeCallback(FnChangeCallback_t callback, bool bInvoke = true);
  // Removes the callback from the parent's array, keeping the others' order.
  void UninstallChangeCallback(FnChangeCallback_t callback);
  int GetChangeCallbackCount() const { return m_pParent->m_fnChangeCallbacks.Count(); }
  FnChangeCallback_t GetChangeCallback(int nIndex) const { return m_pParent->m_fnChangeCallbacks[nIndex]; }

  // True for ConVar_ServerBounded, whose bounded getters the description
  // printer uses.
  virtual bool IsServerBounded() const { return false; }

protected:
  virtual void InternalSetValue(const char *pValue);
  virtual void InternalSetFloatValue(float fNewValue);
  virtual void InternalSetIntValue(int nValue);
  virtual void InternalSetColorValue(Color value);
  // Brings the value into the bounds; true when it changed it.
  virtual bool ClampValue(float &value);
  // Stores the text and calls the change callbacks, then the global ones.
  virtual void ChangeStringValue(const char *pTempValue, float flOldValue);
  virtual void Create(const char *pName, const char *pDefaultValue, int flags = 0,
                      const char *pHelpString = nullptr, bool bMin = false, float fMin = 0.0f,
                      bool bMax = false, float fMax = 0.0f, FnChangeCallback_t callback = nullptr);

  using ConCommandBase::Create;

  ConVar *m_pParent = this;
  const char *m_pszDefaultValue = "";
  char *m_pszString = nullptr;
  int m_StringLength = 0;
  float m_fValue = 0.0f;
  int m_nValue = 0;
  bool m_bHasMin = false;
  float m_fMinVal = 0.0f;
  bool m_bHasMax = false;
  float m_fMaxVal = 0.0f;
  CUtlVector<FnChangeCallback_t> m_fnChangeCallbacks;

private:
  bool IsDeferred() const;
  // Reads a colour into the int and float values; false when the text is
  // not a colour.
  bool SetColorFromString(const char *pValue);

  friend class ConVarRef;
};

// A variable whose effective value is bounded by the connected server; the
// description printer shows the bounded value.
class ConVar_ServerBounded : public ConVar {
public:
  using ConVar::ConVar;

  bool IsServerBounded() const override { return true; }
  virtual float GetFloat() const = 0;
  virtual int GetInt() const;
};

// The variable every unresolved ConVarRef points at: named "", value "0",
// deaf to sets and flagless.
class CEmptyConVar : public ConVar {
public:
  CEmptyConVar() : ConVar("", "0") {}
  void SetValue(Color) override {}
  void SetValue(int) override {}
  void SetValue(float) override {}
  void SetValue(const char *) override {}
  const char *GetName() const override { return ""; }
  bool IsBitSet(int) const override { return false; }
  bool IsFlagSet(int) const override { return false; }
};

// A variable found by name in the service (or wrapped from an IConVar).
class ConVarRef {
public:
  explicit ConVarRef(const char *pName);
  ConVarRef(const char *pName, bool bIgnoreMissing);
  explicit ConVarRef(IConVar *pConVar);

  void Init(const char *pName, bool bIgnoreMissing);
  // False when the reference points at the empty variable.
  bool IsValid() const;
  bool IsFlagSet(int nFlags) const { return m_pConVar->IsFlagSet(nFlags); }
  IConVar *GetLinkedConVar() { return m_pConVar; }

  float GetFloat() const { return m_pConVarState->GetFloat(); }
  int GetInt() const { return m_pConVarState->GetInt(); }
  bool GetBool() const { return GetInt() != 0; }
  Color GetColor() const { return m_pConVarState->GetColor(); }
  const char *GetString() const { return m_pConVarState->GetString(); }
  const char *GetDefault() const { return m_pConVarState->GetDefault(); }

  void SetValue(const char *pValue) { m_pConVar->SetValue(pValue); }
  void SetValue(float flValue) { m_pConVar->SetValue(flValue); }
  void SetValue(int nValue) { m_pConVar->SetValue(nValue); }
  void SetValue(bool bValue) { m_pConVar->SetValue(bValue ? 1 : 0); }
  void SetValue(Color value) { m_pConVar->SetValue(value); }

  const char *GetName() const { return m_pConVar->GetName(); }
  const char *GetBaseName() const { return m_pConVar->GetBaseName(); }
  int GetSplitScreenPlayerSlot() const { return m_pConVar->GetSplitScreenSlot(); }

private:
  IConVar *m_pConVar;
  ConVar *m_pConVarState;
};

// A command whose handlers are member functions of an owner; it is its own
// callback object. Destroying it unregisters the command.
template <class T>
class CConCommandMemberAccessor : public ConCommand,
                                  public ICommandCallback,
                                  public ICommandCompletionCallback {
  using FnMemberCommandCallback_t = void (T::*)(const CCommand &);
  using FnMemberCommandCompletionCallback_t = int (T::*)(const char *pPartial, CUtlVector<char *> &commands);

public:
  CConCommandMemberAccessor(T *pOwner, const char *pName, FnMemberCommandCallback_t callback,
                            const char *pHelpString = nullptr, int flags = 0,
                            FnMemberCommandCompletionCallback_t completionFunc = nullptr)
      : ConCommand(pName, static_cast<ICommandCallback *>(nullptr), pHelpString, flags), m_pOwner(pOwner),
        m_Func(callback), m_CompletionFunc(completionFunc) {
    SetCallbackObjects(this, completionFunc ? this : nullptr);
  }
  ~CConCommandMemberAccessor() override { Shutdown(); }

  void SetOwner(T *pOwner) { m_pOwner = pOwner; }
  void Shutdown() {
    if (g_pCVar)
      g_pCVar->UnregisterConCommand(this);
  }

  void CommandCallback(const CCommand &command) override { (m_pOwner->*m_Func)(command); }
  int CommandCompletionCallback(const char *pPartial, CUtlVector<char *> &commands) override {
    return m_CompletionFunc ? (m_pOwner->*m_CompletionFunc)(pPartial, commands) : 0;
  }

private:
  T *m_pOwner;
  FnMemberCommandCallback_t m_Func;
  FnMemberCommandCompletionCallback_t m_CompletionFunc;
};

// Registers this module's objects with the service, adding the flag to each;
// a null accessor registers them directly. Once only, and only when the
// service is connected.
void ConVar_Register(int nCVarFlag = 0, IConCommandBaseAccessor *pAccessor = nullptr);
// Releases this module's objects (and their split-screen copies).
void ConVar_Unregister();

// Prints the one-line description used by "help", the listings and typing a
// variable's name.
void ConVar_PrintDescription(const ConCommandBase *pVar);

// The flag names of "findflags" and "cvarlist": {bit, name, short name with
// its quotes}, 18 rows in table order.
struct ConVarFlagName_t {
  int bit;
  const char *desc;
  const char *shortdesc;
};
#define CONVAR_FIND_FLAG_COUNT 18
extern const ConVarFlagName_t g_ConVarFindFlags[CONVAR_FIND_FLAG_COUNT];

// The names a description prints for set flags: 13 rows in table order.
struct ConVarFlagDescription_t {
  int bit;
  const char *desc;
};
#define CONVAR_DESCRIPTION_FLAG_COUNT 13
extern const ConVarFlagDescription_t g_ConVarDescriptionFlags[CONVAR_DESCRIPTION_FLAG_COUNT];
