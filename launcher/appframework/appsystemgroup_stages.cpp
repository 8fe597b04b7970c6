// A group's stages: start-up walks them forward and stops at the first
// failure; shutdown undoes exactly the stages that were reached.
#include "appframework/appframework.h"

#include "appframework_local.h"
#include "basis0/dbg.h"

void CAppSystemGroup::ReportStageFailure(int nSystemIndex, const char *pStage) const {
  const char *pName = SystemName(nSystemIndex);
  Warning("System (%s) failed during stage %s\n", pName ? pName : "(Unknown)", pStage);
}

bool CAppSystemGroup::ConnectSystems() {
  for (int i = 0; i < m_Systems.Count(); ++i) {
    if (m_Systems[i]->Connect(GetFactory()))
      continue;
    // The group's shutdown disconnects only after a completed connection
    // stage, so the systems connected so far are disconnected here.
    for (int j = i - 1; j >= 0; --j)
      m_Systems[j]->Disconnect();
    ReportStageFailure(i, "CONNECTION");
    return false;
  }
  return true;
}

InitReturnVal_t CAppSystemGroup::InitSystems() {
  for (int i = 0; i < m_Systems.Count(); ++i) {
    InitReturnVal_t result = m_Systems[i]->Init();
    if (result == INIT_OK)
      continue;
    for (int j = i - 1; j >= 0; --j)
      m_Systems[j]->Shutdown();
    ReportStageFailure(i, "INITIALIZATION");
    return result;
  }
  return INIT_OK;
}

int CAppSystemGroup::OnStartup() {
  g_pCurrentAppSystemGroup = this;

  m_nCurrentStage = CREATION;
  if (!Create())
    return -1;
  m_nCurrentStage = LOADING_DEPENDENCIES;
  if (!LoadDependentSystems())
    return -1;
  m_nCurrentStage = CONNECTION;
  if (!ConnectSystems())
    return -1;
  m_nCurrentStage = PREINITIALIZATION;
  if (!PreInit())
    return -1;
  m_nCurrentStage = INITIALIZATION;
  if (InitSystems() != INIT_OK)
    return -1;
  m_nCurrentStage = POSTINITIALIZATION;
  if (!PostInit())
    return -1;
  m_nCurrentStage = RUNNING;
  return 1;
}

void CAppSystemGroup::OnShutdown() {
  // A second shutdown would run the group's hooks and Destroy twice.
  if (m_nCurrentStage == DESTRUCTION)
    return;
  g_pCurrentAppSystemGroup = this;

  if (m_nCurrentStage >= POSTINITIALIZATION) {
    m_nCurrentStage = PRESHUTDOWN;
    PreShutdown();
    m_nCurrentStage = SHUTDOWN;
    for (int i = m_Systems.Count() - 1; i >= 0; --i)
      m_Systems[i]->Shutdown();
    m_nCurrentStage = POSTSHUTDOWN;
    PostShutdown();
  }
  if (m_nCurrentStage >= PREINITIALIZATION) {
    m_nCurrentStage = DISCONNECTION;
    for (int i = m_Systems.Count() - 1; i >= 0; --i)
      m_Systems[i]->Disconnect();
  }

  m_nCurrentStage = DESTRUCTION;
  m_Systems.Purge();
  m_SystemDict.Purge();
  UnloadAllModules();
  Destroy();
}

int CAppSystemGroup::Startup() { return OnStartup(); }

void CAppSystemGroup::Shutdown() { OnShutdown(); }

int CAppSystemGroup::Run() {
  g_pCurrentAppSystemGroup = this;
  int result = OnStartup();
  if (m_nCurrentStage == RUNNING)
    result = Main();
  OnShutdown();
  g_pCurrentAppSystemGroup = m_pParentAppSystem;
  return result;
}
