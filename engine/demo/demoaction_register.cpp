// Puts the demo-action kinds into the type table while the module loads:
// every action factory first, then the editor factories, each in the demo
// editors' own order.
#include "demoaction_types.h"

namespace {

struct CDemoActionRegistration {
  CDemoActionRegistration(int nType, DEMOACTIONFACTORY_FUNC pFactory) {
    CBaseDemoAction::AddFactory(nType, pFactory);
  }
  CDemoActionRegistration(int nType, DEMOACTIONEDIT_FUNC pEditor) {
    CBaseDemoAction::AddEditorFactory(nType, pEditor);
  }
};

const CDemoActionRegistration s_Registrations[] = {
    {DEMO_ACTION_SKIPAHEAD, CreateDemoActionSkipAhead},
    {DEMO_ACTION_STOPPLAYBACK, CreateDemoActionStopPlayback},
    {DEMO_ACTION_PLAYCOMMANDS, CreateDemoActionPlayCommands},
    {DEMO_ACTION_SCREENFADE_START, CreateDemoActionScreenFadeStart},
    {DEMO_ACTION_TEXTMESSAGE_START, CreateDemoActionTextMessageStart},
    {DEMO_ACTION_PLAYCDTRACK_START, CreateDemoActionCDTrackStart},
    {DEMO_ACTION_PLAYCDTRACK_STOP, CreateDemoActionCDTrackStop},
    {DEMO_ACTION_PLAYSOUND_START, CreateDemoActionPlaySoundStart},
    {DEMO_ACTION_CHANGEPLAYBACKRATE, CreateDemoActionChangePlaybackRate},
    {DEMO_ACTION_PAUSE, CreateDemoActionPausePlayback},
    {DEMO_ACTION_ZOOM, CreateDemoActionZoom},

    {DEMO_ACTION_SKIPAHEAD, EditSkipAhead},
    {DEMO_ACTION_STOPPLAYBACK, EditStopPlayback},
    {DEMO_ACTION_SCREENFADE_START, EditScreenFadeStart},
    {DEMO_ACTION_TEXTMESSAGE_START, EditTextMessageStart},
    {DEMO_ACTION_PLAYCOMMANDS, EditPlayCommands},
    {DEMO_ACTION_PLAYCDTRACK_START, EditCDTrackStart},
    {DEMO_ACTION_PLAYSOUND_START, EditPlaySoundStart},
    {DEMO_ACTION_CHANGEPLAYBACKRATE, EditChangePlaybackRate},
    {DEMO_ACTION_PAUSE, EditPause},
    {DEMO_ACTION_ZOOM, EditZoom},
};

} // namespace
