// CServerGameDLL and the state its parts share (gameinterface/ only).
#pragma once

#include "iservergamedll.h"

#include "basehandle.h"

#include "basis1/utlvector.h"

class CServerGameDLL final : public IServerGameDLL {
public:
  bool DLLInit(CreateInterfaceFn appSystemFactory, CreateInterfaceFn physicsFactory,
               CreateInterfaceFn fileSystemFactory, CGlobalVars *pGlobals) override;
  bool GameInit() override;
  bool LevelInit(const char *pMapName, const char *pMapEntities, const char *pOldLevel, const char *pLandmarkName,
                 bool loadGame, bool background) override;
  void ServerActivate(edict_t *pEdictList, int edictCount, int clientMax) override;
  void GameFrame(bool simulating) override;
  void PreClientUpdate(bool simulating) override;
  void LevelShutdown() override;
  void GameShutdown() override;
  void DLLShutdown() override;
  float GetTickInterval() const override;
  ServerClass *GetAllServerClasses() override;
  const char *GetGameDescription() override { return "Marrowfen"; }
  void CreateNetworkStringTables() override;

  CSaveRestoreData *SaveInit(int size) override;
  void SaveWriteFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *, int) override;
  void SaveReadFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *, int) override;
  void SaveGlobalState(CSaveRestoreData *) override;
  void RestoreGlobalState(CSaveRestoreData *) override;
  void PreSave(CSaveRestoreData *) override;
  void Save(CSaveRestoreData *) override;
  void GetSaveComment(char *comment, int maxlength, float flMinutes, float flSeconds, bool bNoTime) override;
  void WriteSaveHeaders(CSaveRestoreData *) override;
  void ReadRestoreHeaders(CSaveRestoreData *) override;
  void Restore(CSaveRestoreData *, bool) override;
  bool IsRestoring() override;
  bool SupportsSaveRestore() override { return true; }
  int CreateEntityTransitionList(CSaveRestoreData *, int) override;
  void BuildAdjacentMapList() override;

  bool GetUserMessageInfo(int msg_type, char *name, int maxnamelength, int &size) override;
  CStandardSendProxies *GetStandardSendProxies() override;
  bool PostInit() override;
  void Think(bool finalTick) override;
  bool GameStatsQuery() override { return false; }
  bool ShouldHideServer() override;
  void InvalidateMdlCache() override;
  void ReservedFiveArguments(int, int, int, int, int) override {}
  void AcquireCastworkInterface() override;
  void ReservedNoArguments() override {}
  void ApplyGameSettings(KeyValues *pKV) override;
  void ReservedTwoArguments(int, int) override {}
  void SetServerHibernation(bool bHibernating) override { m_bHibernating = bHibernating; }
  bool ReservedAnswersTrue() override { return true; }

  // A dangerous autosave waiting to be committed (0: none).
  float m_fAutoSaveDangerousTime = 0;
  float m_fAutoSaveDangerousMinHealthToCommit = 0;

private:
  // Starts the game systems (step 12 of DLLInit); false when one refuses.
  bool InitGameSystems();
  void LoadMessageOfTheDay();

  bool m_bHibernating = false;
};

extern CServerGameDLL g_ServerGameDLL;

// State of the entry unit, process-wide.
struct ServerEntryState {
  bool m_bRestoring = false;
  bool m_bOverrideLoadGameEnts = false;
  bool m_bIsLogging = false;
  bool m_bHeadTracking = false;
  int m_nCurrentChapter = -1;
  bool m_bEngineMGuiConnected = false;
  CUtlVector<CBaseHandle> m_RestoredEntities;
};
extern ServerEntryState g_ServerEntry;

// The library's console variables and commands, registered with the game
// flag through the accessor (convaraccessor.cpp).
void InitializeServerCvars(CreateInterfaceFn appSystemFactory);
void ShutdownServerCvars();

// The library's automatic game systems by name, in construction order
// (gamesystemorder.cpp).
const char *const *AutoGameSystemOrder(int &count);
