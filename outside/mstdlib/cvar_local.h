// The console-variable service's private state. It keeps pointers to the
// modules' objects and calls them only through IConCommandBase and IConVar
// (upcasts from the utility library's classes, which need no link to it).
#pragma once

#include "basis1/convar.h"
#include "icvar.h"

#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

// Name hashing and comparison that ignore ASCII case, for lookups without a
// lower-cased copy of the name.
struct CvarNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const;
};
struct CvarNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class CCvar final : public ICvar {
public:
  CCvar();

  bool Connect(CreateInterfaceFn factory) override;
  void Disconnect() override;
  void *QueryInterface(const char *pInterfaceName) override;
  InitReturnVal_t Init() override;
  void Shutdown() override;
  const AppSystemInfo_t *GetDependencies() override;
  int GetTier() override;
  void Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) override;

  CVarDLLIdentifier_t AllocateDLLIdentifier() override;
  void RegisterConCommand(ConCommandBase *pCommandBase) override;
  void UnregisterConCommand(ConCommandBase *pCommandBase) override;
  void UnregisterConCommands(CVarDLLIdentifier_t id) override;
  ConCommandBase *FindCommandBase(const char *pName) override;
  ConVar *FindVar(const char *pName) override;
  ConCommand *FindCommand(const char *pName) override;
  void InstallCVarQuery(ICvarQuery *pQuery) override;
  void InstallGlobalChangeCallback(FnChangeCallback_t callback) override;
  void RemoveGlobalChangeCallback(FnChangeCallback_t callback) override;
  void CallGlobalChangeCallbacks(ConVar *pVar, const char *pOldString, float flOldValue) override;
  bool CanApplyDeferredSets() const override;
  void QueueDeferredSet(ConVar *pVar, const char *pValue) override;
  void QueueDeferredSet(ConVar *pVar, int nValue) override;
  void QueueDeferredSet(ConVar *pVar, float flValue) override;
  bool HasDeferredSets() const override;
  void ApplyDeferredSets() override;
  void AddSplitScreenConVars() override;
  void RemoveSplitScreenConVars(CVarDLLIdentifier_t id) override;
  void RevertFlaggedConVars(int nFlags) override;
  int GetCommandBaseCount() const override;
  ConCommandBase *GetCommandBase(int nIndex) override;
  int CountFlaggedConVars(int nFlags) const override;
  void InstallConsoleDisplayFunc(IConsoleDisplayFunc *pDisplayFunc) override;
  void RemoveConsoleDisplayFunc(IConsoleDisplayFunc *pDisplayFunc) override;
  void ConsoleColorPrintf(const Color &clr, const char *pFormat, ...) const override FMTFUNC(3, 4);
  void ConsolePrintf(const char *pFormat, ...) const override FMTFUNC(2, 3);
  void ConsoleDPrintf(const char *pFormat, ...) const override FMTFUNC(2, 3);

private:
  struct Registration_t {
    CVarDLLIdentifier_t m_nDLL;
    // The key of the name's entry in m_ByName.
    std::string m_Name;
  };
  struct SplitScreenCopy_t {
    IConCommandBase *m_pCopy;
    CVarDLLIdentifier_t m_nDLL;
  };
  enum DeferredKind_t { DEFERRED_TEXT, DEFERRED_INT, DEFERRED_FLOAT };
  struct DeferredSet_t {
    ConVar *m_pVar;
    DeferredKind_t m_Kind;
    std::string m_Text;
    int m_nValue;
    float m_flValue;
  };
  enum PrintKind_t { PRINT_COLOR, PRINT_PLAIN, PRINT_DEVELOPER };

  void Release(IConCommandBase *pObject);
  // Moves queued sets of one variable to another (null drops them).
  void RedirectDeferredSets(ConVar *pFrom, ConVar *pTo);
  void Print(PrintKind_t kind, const Color &clr, const char *pFormat, va_list args) const;

  CVarDLLIdentifier_t m_nNextDLLIdentifier = 0;
  // Registered objects that own a name, in registration order.
  std::vector<IConCommandBase *> m_Order;
  // Per name: the object holding the name, then the variables linked to it.
  std::unordered_map<std::string, std::vector<IConCommandBase *>, CvarNameHash, CvarNameEqual> m_ByName;
  std::unordered_map<IConCommandBase *, Registration_t> m_Registered;
  std::vector<SplitScreenCopy_t> m_SplitScreenCopies;
  ICvarQuery *m_pCvarQuery = nullptr;
  std::vector<FnChangeCallback_t> m_GlobalChangeCallbacks;

  const std::thread::id m_MainThread;
  mutable std::mutex m_DeferredLock;
  std::vector<DeferredSet_t> m_DeferredSets;

  mutable std::recursive_mutex m_DisplayLock;
  std::vector<IConsoleDisplayFunc *> m_DisplayFuncs;
};

// The process's one service object.
CCvar &CvarService();
