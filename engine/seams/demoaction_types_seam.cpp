// Stands in for the demo editors: each action kind is an empty action of its type; no editor opens.
#include "demo/demoaction_types.h"

namespace {

template <int Type> class CDemoActionOfType final : public CBaseDemoAction {
public:
  int GetType() const override { return Type; }
};

template <int Type> CBaseDemoAction *Create() { return new CDemoActionOfType<Type>; }

} // namespace

CBaseDemoAction *CreateDemoActionSkipAhead() { return Create<DEMO_ACTION_SKIPAHEAD>(); }
CBaseDemoAction *CreateDemoActionStopPlayback() { return Create<DEMO_ACTION_STOPPLAYBACK>(); }
CBaseDemoAction *CreateDemoActionPlayCommands() { return Create<DEMO_ACTION_PLAYCOMMANDS>(); }
CBaseDemoAction *CreateDemoActionScreenFadeStart() { return Create<DEMO_ACTION_SCREENFADE_START>(); }
CBaseDemoAction *CreateDemoActionTextMessageStart() { return Create<DEMO_ACTION_TEXTMESSAGE_START>(); }
CBaseDemoAction *CreateDemoActionCDTrackStart() { return Create<DEMO_ACTION_PLAYCDTRACK_START>(); }
CBaseDemoAction *CreateDemoActionCDTrackStop() { return Create<DEMO_ACTION_PLAYCDTRACK_STOP>(); }
CBaseDemoAction *CreateDemoActionPlaySoundStart() { return Create<DEMO_ACTION_PLAYSOUND_START>(); }
CBaseDemoAction *CreateDemoActionChangePlaybackRate() { return Create<DEMO_ACTION_CHANGEPLAYBACKRATE>(); }
CBaseDemoAction *CreateDemoActionPausePlayback() { return Create<DEMO_ACTION_PAUSE>(); }
CBaseDemoAction *CreateDemoActionZoom() { return Create<DEMO_ACTION_ZOOM>(); }

CBaseActionEditDialog *EditSkipAhead(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditStopPlayback(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditPlayCommands(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditScreenFadeStart(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditTextMessageStart(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditCDTrackStart(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditPlaySoundStart(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditChangePlaybackRate(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditPause(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
CBaseActionEditDialog *EditZoom(CDemoEditorPanel *, CBaseDemoAction *, bool) { return nullptr; }
