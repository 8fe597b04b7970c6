// Game systems: process-wide service objects of a game library that hear
// about library start and end, level start and end, saves and restores and,
// for per-frame systems, the passes of every frame. Systems register
// themselves (auto systems from their constructors, others through Add) and
// the registry calls each hook on every system: registration order for
// start, level start, saves and frame hooks, reverse order for shutdown and
// level shutdown. The registry never owns a system; a system's destructor
// takes it out. Main thread only; SafeRemoveIfDesired is the one hook in
// which a system may remove itself.
#pragma once

class IGameSystem {
public:
  virtual const char *Name() = 0;
  // False aborts the library's start.
  virtual bool Init() = 0;
  virtual void PostInit() = 0;
  virtual void Shutdown() = 0;
  virtual void LevelInitPreEntity() = 0;
  virtual void LevelInitPostEntity() = 0;
  virtual void LevelShutdownPreEntity() = 0;
  virtual void LevelShutdownPostEntity() = 0;
  virtual void OnSave() = 0;
  virtual void OnRestore() = 0;
  virtual void SafeRemoveIfDesired() = 0;
  virtual bool IsPerFrame() = 0;
  virtual ~IGameSystem();

  // The map being loaded: set by LevelInitPreEntityAllSystems, freed by
  // LevelShutdownPostEntityAllSystems; null between levels.
  static const char *MapName();

  // For diagnostics: the registered systems in registration order.
  static int SystemCount();
  static IGameSystem *GetSystem(int index);

  static void Add(IGameSystem *pSys);
  static void Remove(IGameSystem *pSys);
  // The library's automatic systems by name, in the order it constructs
  // them. Static objects of different source files have no set order of
  // construction, so a library states it; InitAllSystems puts the pending
  // systems in it before handing them over. Systems it does not name count
  // as constructed before all it names. The names must outlive the call to
  // InitAllSystems.
  static void SetConstructionOrder(const char *const *ppNames, int count);
  // Hands the pending auto systems to the lists (most recently constructed
  // first, plain before per-frame) and calls Init on every system in order;
  // the first refusal stops the loop and returns false.
  static bool InitAllSystems();
  static void PostInitAllSystems();
  static void ShutdownAllSystems();
  static void LevelInitPreEntityAllSystems(const char *pMapName);
  static void LevelInitPostEntityAllSystems();
  static void LevelShutdownPreEntityAllSystems();
  static void LevelShutdownPostEntityAllSystems();
  static void OnSaveAllSystems();
  static void OnRestoreAllSystems();
#ifdef GAME_DLL
  static void FrameUpdatePreEntityThinkAllSystems();
  // SafeRemoveIfDesired on every system, last first; then the per-frame
  // systems' FrameUpdatePostEntityThink in order.
  static void FrameUpdatePostEntityThinkAllSystems();
  static void PreClientUpdateAllSystems();
#endif
};

// A per-frame system: whether a system is one is decided by this type, not
// by IsPerFrame.
class IGameSystemPerFrame : public IGameSystem {
public:
#ifdef GAME_DLL
  virtual void FrameUpdatePreEntityThink() = 0;
  virtual void FrameUpdatePostEntityThink() = 0;
  virtual void PreClientUpdate() = 0;
#endif
  ~IGameSystemPerFrame() override;
};

// Every hook empty, Init true; Name is the name given, "unnamed" for none.
class CBaseGameSystem : public IGameSystem {
public:
  explicit CBaseGameSystem(const char *pszName = nullptr) : m_pszName(pszName) {}
  const char *Name() override { return m_pszName ? m_pszName : "unnamed"; }
  bool Init() override { return true; }
  void PostInit() override {}
  void Shutdown() override {}
  void LevelInitPreEntity() override {}
  void LevelInitPostEntity() override {}
  void LevelShutdownPreEntity() override {}
  void LevelShutdownPostEntity() override {}
  void OnSave() override {}
  void OnRestore() override {}
  void SafeRemoveIfDesired() override {}
  bool IsPerFrame() override { return false; }
  // The per-frame slots, empty: the registry never calls them here.
#ifdef GAME_DLL
  virtual void FrameUpdatePreEntityThink() {}
  virtual void FrameUpdatePostEntityThink() {}
  virtual void PreClientUpdate() {}
#endif

private:
  const char *m_pszName;
};

class CBaseGameSystemPerFrame : public IGameSystemPerFrame {
public:
  explicit CBaseGameSystemPerFrame(const char *pszName = nullptr) : m_pszName(pszName) {}
  const char *Name() override { return m_pszName ? m_pszName : "unnamed"; }
  bool Init() override { return true; }
  void PostInit() override {}
  void Shutdown() override {}
  void LevelInitPreEntity() override {}
  void LevelInitPostEntity() override {}
  void LevelShutdownPreEntity() override {}
  void LevelShutdownPostEntity() override {}
  void OnSave() override {}
  void OnRestore() override {}
  void SafeRemoveIfDesired() override {}
  bool IsPerFrame() override { return true; }
#ifdef GAME_DLL
  void FrameUpdatePreEntityThink() override {}
  void FrameUpdatePostEntityThink() override {}
  void PreClientUpdate() override {}
#endif

private:
  const char *m_pszName;
};

// Registers itself when constructed: at once once the registry has
// started, else on a pending list that InitAllSystems hands over.
class CAutoGameSystem : public CBaseGameSystem {
public:
  explicit CAutoGameSystem(const char *pszName = nullptr);
  CAutoGameSystem *m_pNext = nullptr;
};

class CAutoGameSystemPerFrame : public CBaseGameSystemPerFrame {
public:
  explicit CAutoGameSystemPerFrame(const char *pszName = nullptr);
  CAutoGameSystemPerFrame *m_pNext = nullptr;
};
