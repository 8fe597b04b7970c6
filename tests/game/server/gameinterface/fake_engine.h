// The engine as the server library's start-up sees it: an application
// factory that serves every interface of the start-up table (a few with
// recording fakes: string tables, game events, the sound emitter; the
// engine's server interface with a shared change block and neutral answers
// elsewhere; the spatial partition and the debug overlay from the shipped
// engine module; the rest as bare objects the library only keeps), the real
// console-variable service and the real file system module. A name can be withheld to see
// the start-up refuse.
#pragma once

#include "basis1/convar.h"
#include "basis1/interface.h"
#include "edict.h"
#include "filesystem.h"
#include "icvar.h"
#include "igameevents.h"
#include "networkstringtabledefs.h"
#include "game/server/util/stub_vengineserver.h"
#include "outside/filesystem_test_util.h"

#include "appframework/baseappsystem.h"
#include "soundemitkit/isoundemitkit.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FakeStringTable final : public INetworkStringTable {
public:
  FakeStringTable(const char *pName, int maxEntries, bool bDictionary)
      : m_Name(pName), m_nMax(maxEntries), m_bDictionary(bDictionary) {}
  const char *GetTableName() const override { return m_Name.c_str(); }
  TABLEID GetTableId() const override { return 0; }
  int GetNumStrings() const override { return int(m_Strings.size()); }
  int GetMaxStrings() const override { return m_nMax; }
  int GetEntryBits() const override { return 0; }
  void SetTick(int) override {}
  bool ChangedSinceTick(int) const override { return false; }
  int AddString(bool, const char *value, int length, const void *userdata) override {
    m_Strings.push_back(value);
    m_UserData.push_back(userdata && length > 0 ? std::string(static_cast<const char *>(userdata), size_t(length))
                                                : std::string());
    return int(m_Strings.size()) - 1;
  }
  const char *GetString(int n) const override { return m_Strings[size_t(n)].c_str(); }
  void SetStringUserData(int, int, const void *) override {}
  const void *GetStringUserData(int, int *) const override { return nullptr; }
  int FindStringIndex(const char *value) override {
    for (size_t i = 0; value && i < m_Strings.size(); ++i)
      if (m_Strings[i] == value)
        return int(i);
    return 0xFFFF;
  }
  void SetStringChangedCallback(void *, pfnStringChanged) override {}

  std::string m_Name;
  int m_nMax;
  bool m_bDictionary;
  std::vector<std::string> m_Strings;
  std::vector<std::string> m_UserData;
};

class FakeStringTables final : public INetworkStringTableContainer {
public:
  INetworkStringTable *CreateStringTable(const char *tableName, int maxentries, int, int,
                                         bool bIsFilenames) override {
    m_Tables.push_back(std::make_unique<FakeStringTable>(tableName, maxentries, bIsFilenames));
    return m_Tables.back().get();
  }
  void RemoveAllTables() override { m_Tables.clear(); }
  INetworkStringTable *FindTable(const char *tableName) const override {
    for (const auto &pTable : m_Tables)
      if (pTable->m_Name == tableName)
        return pTable.get();
    return nullptr;
  }
  INetworkStringTable *GetTable(TABLEID) const override { return nullptr; }
  int GetNumTables() const override { return int(m_Tables.size()); }
  void SetAllowClientSideAddString(INetworkStringTable *, bool) override {}
  void CreateDictionary(const char *) override {}

  std::vector<std::unique_ptr<FakeStringTable>> m_Tables;
};

class FakeGameEvents final : public IGameEventManager2 {
public:
  int LoadEventsFromFile(const char *filename) override {
    m_Loaded.push_back(filename);
    return 0;
  }
  void Reset() override {}
  bool AddListener(IGameEventListener2 *, const char *, bool) override { return false; }
  bool FindListener(IGameEventListener2 *, const char *) override { return false; }
  void RemoveListener(IGameEventListener2 *) override {}
  IGameEvent *CreateEvent(const char *, bool, int *) override { return nullptr; }
  bool FireEvent(IGameEvent *, bool) override { return false; }
  bool FireEventClientSide(IGameEvent *) override { return false; }
  IGameEvent *DuplicateEvent(IGameEvent *) override { return nullptr; }
  void FreeEvent(IGameEvent *) override {}
  bool SerializeEvent(IGameEvent *, bf_write *) override { return false; }
  IGameEvent *UnserializeEvent(bf_read *) override { return nullptr; }

  std::vector<std::string> m_Loaded;
};

class FakeSoundEmitter final : public CBaseAppSystem<ISoundEmitterSystemBase> {
public:
  bool Connect(CreateInterfaceFn) override { return m_bConnects; }
  bool m_bConnects = true;
};

// The engine's server interface: the shared block of change records is
// served; every other operation answers as the stub does.
class FakeVEngineServer final : public StubVEngineServer {
public:
  CSharedEdictChangeInfo *GetSharedEdictChangeInfo() override { return &m_SharedChangeInfo; }
  CSharedEdictChangeInfo m_SharedChangeInfo;
};

class FakeEngine {
public:
  FakeEngine() : m_pCvar(static_cast<ICvar *>(MStdLib_GetICVarFactory()(CVAR_INTERFACE_VERSION, nullptr))) {
    s_pCurrent = this;
    m_pCvar->RegisterConCommand(&m_Cheats);
    m_pCvar->RegisterConCommand(&m_Developer);
  }
  ~FakeEngine() {
    m_pCvar->UnregisterConCommand(&m_Cheats);
    m_pCvar->UnregisterConCommand(&m_Developer);
    s_pCurrent = nullptr;
  }
  FakeEngine(const FakeEngine &) = delete;
  FakeEngine &operator=(const FakeEngine &) = delete;

  // The shipped script VM module, loaded by name once per test program.
  static CreateInterfaceFn ScriptVMModuleFactory() {
    static CSysModule *s_pModule = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/scriptvm.dll").c_str());
    return s_pModule ? Sys_GetFactory(s_pModule) : [](const char *, int *) -> void * { return nullptr; };
  }
  // The shipped engine module, loaded by name once per test program.
  static CreateInterfaceFn EngineModuleFactory() {
    static CSysModule *s_pModule = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/engine.dll").c_str());
    return s_pModule ? Sys_GetFactory(s_pModule) : [](const char *, int *) -> void * { return nullptr; };
  }
  static void *AppFactory(const char *pName, int *pReturnCode) { return s_pCurrent->Serve(pName); }
  static void *FileSystemFactory(const char *pName, int *) {
    return s_pCurrent->m_Withheld.count(pName) ? nullptr : (std::string(pName) == FILESYSTEM_INTERFACE_VERSION ? LoadTestFileSystem() : nullptr);
  }

  ICvar *m_pCvar;
  std::set<std::string> m_Withheld;
  FakeStringTables m_StringTables;
  FakeGameEvents m_GameEvents;
  FakeSoundEmitter m_SoundEmitter;
  // Level start asks the engine (edit mode, server commands): neutral answers.
  FakeVEngineServer m_EngineServer;
  // The engine's own variables that the library looks up.
  ConVar m_Cheats{"sv_cheats", "0"};
  ConVar m_Developer{"developer", "0"};

private:
  void *Serve(const char *pName) {
    const std::string name = pName;
    if (m_Withheld.count(name))
      return nullptr;
    if (name == CVAR_INTERFACE_VERSION)
      return m_pCvar;
    if (name == INTERFACENAME_NETWORKSTRINGTABLESERVER)
      return static_cast<INetworkStringTableContainer *>(&m_StringTables);
    if (name == "GAMEEVENTSMANAGER002")
      return static_cast<IGameEventManager2 *>(&m_GameEvents);
    if (name == INTERFACEVERSION_VENGINESERVER)
      return static_cast<IVEngineServer *>(&m_EngineServer);
    if (name == "VSoundEmitter003")
      return static_cast<ISoundEmitterSystemBase *>(&m_SoundEmitter);
    // The script VM manager is the shipped module's.
    if (name == "ScriptVMManager009")
      return ScriptVMModuleFactory()(pName, nullptr);
    // The library hooks the partition's queries at start-up.
    if (name == "SpatialPartition001" || name == "VDebugOverlay004")
      return EngineModuleFactory()(pName, nullptr);
    // Every other name of the start-up table gets an object of its own,
    // which the library keeps and never calls at start-up.
    if (!StartUpNames().count(name))
      return nullptr;
    auto &pObject = m_Others[name];
    if (!pObject)
      pObject = std::make_unique<char[]>(16);
    return pObject.get();
  }

public:
  static const std::set<std::string> &StartUpNames() {
    static const std::set<std::string> s_Names = {
        "VEngineServer022", "VoiceServer002", "StaticPropMgrServer002", "VEngineRandom001",
        "IEngineSoundServer003", "SpatialPartition001", "VModelInfoServer002", "EngineTraceServer004",
        "FileLoggingListener001", "VAssetCache003", "ServerUploadGameStats001", "ISERVERPLUGINHELPERS001",
        "SceneCacheKit002", "BlackBoxVersion001", "XboxSystemInterface002", "ScriptVMManager009",
        "VEngineMGui001", "VSERVERENGINETOOLS001", "VENGINE_MENUSHELLFUNCS_VERSION005", "VDebugOverlay004",
        "MDLCache004"};
    return s_Names;
  }

private:
  std::map<std::string, std::unique_ptr<char[]>> m_Others;
  static inline FakeEngine *s_pCurrent = nullptr;
};
