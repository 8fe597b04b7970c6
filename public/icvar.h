// The console-variable service ICvar, served by mstdlib as "VEngineCvar007"
// (also through MStdLib_GetICVarFactory). Every module registers its console
// variables and commands here; the service owns lookup by name, links
// same-named variables of different modules to one parent, calls the global
// change callbacks, queues sets made on other threads, makes the per-slot
// copies of split-screen variables, and passes console text to the installed
// display sinks.
//
// Ownership: the service holds pointers only. A module unregisters its objects
// (ConVar_Unregister) before it unloads; the per-slot copies are the one thing
// the service creates and deletes, through their owning module's code.
// The service reaches objects only through IConCommandBase and IConVar, so
// it never links the utility library that implements them.
//
// Threads: registration, lookup, linking, callbacks and iteration belong to
// the main thread (the thread that loaded mstdlib). The deferred-set queue
// and the console print calls may be used from any thread.
#pragma once

#include "appframework/iappsystem.h"
#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "color.h"
#include "iconvar.h"
#include "mstdlib/mstdlib.h"

#define CVAR_INTERFACE_VERSION "VEngineCvar007"

// Split-screen slots; an FCVAR_SS variable is slot 0 and gets one copy,
// named with the slot number plus one ("%s%d"), for each further slot.
#define CVAR_SPLITSCREEN_SLOTS 2

class ConCommandBase;
class ConCommand;
class ConVar;

// What the service may ask of a registered object. ConCommandBase implements
// it; the operations after GetDLLIdentifier exist for the service.
class IConCommandBase {
public:
  virtual ~IConCommandBase() = default;
  virtual bool IsCommand() const = 0;
  virtual bool IsBitSet(int flag) const = 0;
  virtual void AddFlags(int flags) = 0;
  virtual void RemoveFlags(int flags) = 0;
  virtual int GetFlags() const = 0;
  virtual const char *GetName() const = 0;
  virtual const char *GetHelpText() const = 0;
  virtual bool IsRegistered() const = 0;
  // The owning module's identifier; -1 before its registration.
  virtual CVarDLLIdentifier_t GetDLLIdentifier() const = 0;

  // Set by the service when it takes or releases the object.
  virtual void SetRegistered(bool bRegistered) = 0;
  virtual ConCommandBase *AsCommandBase() = 0;
  // The object as a variable or command; null when it is not one.
  virtual ConVar *AsConVar() = 0;
  virtual ConCommand *AsConCommand() = 0;
  // A variable's default and current text; empty for commands.
  virtual const char *GetDefault() const = 0;
  virtual const char *GetString() const = 0;
  // Makes pParent the variable that holds this one's state. Given the object
  // itself while it is linked elsewhere, the object first takes over its old
  // parent's value, so the state survives that parent's removal. Commands
  // ignore it.
  virtual void SetParent(ConVar *pParent) = 0;
  // A per-slot copy of an FCVAR_SS variable, created by the owning module
  // (which frees it when the service deletes it); null for commands.
  virtual ConCommandBase *CreateSplitScreenCopy(int nSlot) = 0;
};

// The engine's query object ("VCvarQuery001"), which installs itself in the
// service: consulted before the service links a newcomer (child) to a
// registered object of the same name (parent); false refuses the link.
class ICvarQuery : public IAppSystem {
public:
  virtual bool CheckConVarLinkage(ConCommandBase *pChild, ConCommandBase *pParent) = 0;

protected:
  ~ICvarQuery() = default;
};

// A console display, for example the console window.
class IConsoleDisplayFunc {
public:
  virtual void ColorPrint(const Color &clr, const char *pMessage) = 0;
  virtual void Print(const char *pMessage) = 0;
  virtual void DPrint(const char *pMessage) = 0;

protected:
  ~IConsoleDisplayFunc() = default;
};

// An application system of its own: its stages do no work (registrations
// outlive its shutdown, as modules unregister later), and it answers
// QueryInterface for "VEngineCvar007" only.
class ICvar : public IAppSystem {
public:
  // Module identifiers: a new one per registering module, never reused.
  virtual CVarDLLIdentifier_t AllocateDLLIdentifier() = 0;

  // Takes an object: sets its registered flag and makes it findable, or
  // links it to the registered variable of the same name (asking the query
  // object first). A name clash involving a command is refused with a
  // warning and leaves the newcomer unregistered. Registering twice is
  // harmless.
  virtual void RegisterConCommand(ConCommandBase *pCommandBase) = 0;
  // Releases an object; a parent's first remaining child becomes the new
  // parent and keeps the value. Unknown objects are ignored.
  virtual void UnregisterConCommand(ConCommandBase *pCommandBase) = 0;
  // Releases every object registered with the module identifier.
  virtual void UnregisterConCommands(CVarDLLIdentifier_t id) = 0;

  // Lookup by name, ignoring ASCII case; null when absent.
  virtual ConCommandBase *FindCommandBase(const char *pName) = 0;
  virtual ConVar *FindVar(const char *pName) = 0;
  virtual ConCommand *FindCommand(const char *pName) = 0;

  // The query object consulted on linking; null removes it.
  virtual void InstallCVarQuery(ICvarQuery *pQuery) = 0;

  // Called after every change of every variable; duplicates and null are
  // ignored.
  virtual void InstallGlobalChangeCallback(FnChangeCallback_t callback) = 0;
  virtual void RemoveGlobalChangeCallback(FnChangeCallback_t callback) = 0;
  virtual void CallGlobalChangeCallbacks(ConVar *pVar, const char *pOldString, float flOldValue) = 0;

  // Deferred sets, for variables with a bit of FCVAR_DEFERRED_SET_MASK:
  // applying is allowed on the main thread only; elsewhere the setters queue
  // the value here and the main thread applies the queue in order.
  virtual bool CanApplyDeferredSets() const = 0;
  virtual void QueueDeferredSet(ConVar *pVar, const char *pValue) = 0;
  virtual void QueueDeferredSet(ConVar *pVar, int nValue) = 0;
  virtual void QueueDeferredSet(ConVar *pVar, float flValue) = 0;
  virtual bool HasDeferredSets() const = 0;
  virtual void ApplyDeferredSets() = 0;

  // Creates the missing per-slot copies of every FCVAR_SS variable; removes
  // (and deletes) the copies made for a module's variables.
  virtual void AddSplitScreenConVars() = 0;
  virtual void RemoveSplitScreenConVars(CVarDLLIdentifier_t id) = 0;

  // Sets every variable with any of the bits back to its default.
  virtual void RevertFlaggedConVars(int nFlags) = 0;

  // The registered objects in registration order, linked children left out
  // (they share their parent's entry). Valid until the next registration
  // change.
  virtual int GetCommandBaseCount() const = 0;
  virtual ConCommandBase *GetCommandBase(int nIndex) = 0;
  // The number of variables (not commands) with any of the bits.
  virtual int CountFlaggedConVars(int nFlags) const = 0;

  // Console display sinks; every print goes to all of them.
  virtual void InstallConsoleDisplayFunc(IConsoleDisplayFunc *pDisplayFunc) = 0;
  virtual void RemoveConsoleDisplayFunc(IConsoleDisplayFunc *pDisplayFunc) = 0;
  virtual void ConsoleColorPrintf(const Color &clr, const char *pFormat, ...) const FMTFUNC(3, 4) = 0;
  virtual void ConsolePrintf(const char *pFormat, ...) const FMTFUNC(2, 3) = 0;
  virtual void ConsoleDPrintf(const char *pFormat, ...) const FMTFUNC(2, 3) = 0;

protected:
  ~ICvar() = default;
};

// mstdlib's factory for "VEngineCvar007", for callers that start before any
// module's factory list exists.
MSTDLIB_API CreateInterfaceFn MStdLib_GetICVarFactory();
