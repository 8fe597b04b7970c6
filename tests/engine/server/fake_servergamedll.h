// A server library as the engine's server frame and message checks see it:
// a table of user-message types (name and fixed size, -1 variable), counts
// of the frame calls, and a restoring switch. Everything else answers
// nothing.
#pragma once

#include "iservergamedll.h"

#include "basis1/strtools.h"

#include <map>
#include <string>
#include <utility>

class FakeServerGameDLL final : public IServerGameDLL {
public:
  ServerClass *m_pServerClasses = nullptr; // the classes it answers with; none by default
  bool DLLInit(CreateInterfaceFn, CreateInterfaceFn, CreateInterfaceFn, CGlobalVars *) override {
    return true;
  }
  bool GameInit() override { return true; }
  bool LevelInit(const char *, const char *, const char *, const char *, bool, bool) override { return true; }
  void ServerActivate(edict_t *, int, int) override {}
  void GameFrame(bool simulating) override { ++m_nGameFrames, m_bLastSimulating = simulating; }
  void PreClientUpdate(bool) override { ++m_nPreClientUpdates; }
  void LevelShutdown() override {}
  void GameShutdown() override {}
  void DLLShutdown() override {}
  float GetTickInterval() const override { return 1.0f / 60.0f; }
  ServerClass *GetAllServerClasses() override { return m_pServerClasses; }
  const char *GetGameDescription() override { return "fake"; }
  void CreateNetworkStringTables() override {}
  CSaveRestoreData *SaveInit(int) override { return nullptr; }
  void SaveWriteFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *,
                       int) override {}
  void SaveReadFields(CSaveRestoreData *, const char *, void *, datamap_t *, typedescription_t *,
                      int) override {}
  void SaveGlobalState(CSaveRestoreData *) override {}
  void RestoreGlobalState(CSaveRestoreData *) override {}
  void PreSave(CSaveRestoreData *) override {}
  void Save(CSaveRestoreData *) override {}
  void GetSaveComment(char *, int, float, float, bool) override {}
  void WriteSaveHeaders(CSaveRestoreData *) override {}
  void ReadRestoreHeaders(CSaveRestoreData *) override {}
  void Restore(CSaveRestoreData *, bool) override {}
  bool IsRestoring() override { return m_bRestoring; }
  bool SupportsSaveRestore() override { return false; }
  int CreateEntityTransitionList(CSaveRestoreData *, int) override { return 0; }
  void BuildAdjacentMapList() override {}
  bool GetUserMessageInfo(int type, char *name, int maxNameLength, int &size) override {
    auto it = m_UserMessages.find(type);
    if (it == m_UserMessages.end())
      return false;
    Q_strncpy(name, it->second.first.c_str(), maxNameLength);
    size = it->second.second;
    return true;
  }
  CStandardSendProxies *GetStandardSendProxies() override { return nullptr; }
  bool PostInit() override { return true; }
  void Think(bool) override { ++m_nThinks; }
  bool GameStatsQuery() override { return false; }
  bool ShouldHideServer() override { return false; }
  void InvalidateMdlCache() override {}
  void ReservedFiveArguments(int, int, int, int, int) override {}
  void AcquireCastworkInterface() override {}
  void ReservedNoArguments() override {}
  void ApplyGameSettings(KeyValues *) override {}
  void ReservedTwoArguments(int, int) override {}
  void SetServerHibernation(bool) override {}
  bool ReservedAnswersTrue() override { return true; }

  std::map<int, std::pair<std::string, int>> m_UserMessages;
  bool m_bRestoring = false;
  int m_nGameFrames = 0, m_nPreClientUpdates = 0, m_nThinks = 0;
  bool m_bLastSimulating = false;
};
