// The demo-action type table and its registration.
#include "demoaction.h"

#include "basis0/dbg.h"

namespace {

struct DemoActionType_t {
  int m_nType;
  const char *m_pName;
  DEMOACTIONFACTORY_FUNC m_pFactory;
  DEMOACTIONEDIT_FUNC m_pEditorFactory;
};

// Constant-initialised, so registrations from other files' static
// initialisers always find it ready.
constinit DemoActionType_t s_DemoActionTypes[NUM_DEMO_ACTIONS] = {
    {0, "Unknown", nullptr, nullptr},
    {1, "SkipAhead", nullptr, nullptr},
    {2, "StopPlayback", nullptr, nullptr},
    {3, "PlayCommands", nullptr, nullptr},
    {4, "ScreenFadeStart", nullptr, nullptr},
    {5, "ScreenFadeStop", nullptr, nullptr},
    {6, "TextMessageStart", nullptr, nullptr},
    {7, "TextMessageStop", nullptr, nullptr},
    {8, "PlayCDTrackStart", nullptr, nullptr},
    {9, "PlayCDTrackStop", nullptr, nullptr},
    {10, "PlaySoundStart", nullptr, nullptr},
    {11, "PlaySoundStop", nullptr, nullptr},
    {12, "OnSkippedAhead", nullptr, nullptr},
    {13, "OnStoppedPlayback", nullptr, nullptr},
    {14, "OnScreenFadeFinished", nullptr, nullptr},
    {15, "OnTextMessageFinished", nullptr, nullptr},
    {16, "OnPlayCDTrackFinished", nullptr, nullptr},
    {17, "OnPlaySoundFinished", nullptr, nullptr},
    {18, "Pause", nullptr, nullptr},
    {19, "ChangePlaybackRate", nullptr, nullptr},
    {20, "Zoom FOV", nullptr, nullptr},
};

bool IsValidType(int nType) { return nType >= 0 && nType < NUM_DEMO_ACTIONS; }

} // namespace

void CBaseDemoAction::AddFactory(int nType, DEMOACTIONFACTORY_FUNC pFunc) {
  if (!IsValidType(nType)) {
    ConMsg("CBaseDemoAction::AddFactory: Bogus factory type %i\n", nType);
    return;
  }
  s_DemoActionTypes[nType].m_pFactory = pFunc;
}

void CBaseDemoAction::AddEditorFactory(int nType, DEMOACTIONEDIT_FUNC pFunc) {
  if (!IsValidType(nType)) {
    ConMsg("CBaseDemoAction::AddEditorFactory: Bogus factory type %i\n", nType);
    return;
  }
  s_DemoActionTypes[nType].m_pEditorFactory = pFunc;
}

DEMOACTIONFACTORY_FUNC CBaseDemoAction::GetFactory(int nType) {
  return IsValidType(nType) ? s_DemoActionTypes[nType].m_pFactory : nullptr;
}

DEMOACTIONEDIT_FUNC CBaseDemoAction::GetEditorFactory(int nType) {
  return IsValidType(nType) ? s_DemoActionTypes[nType].m_pEditorFactory : nullptr;
}

const char *CBaseDemoAction::NameForType(int nType) {
  return IsValidType(nType) ? s_DemoActionTypes[nType].m_pName : "Unknown";
}
