// The demo-action kinds that the demo editors can create and edit, by type:
// one action factory and, for all but "PlayCDTrackStop", one editor factory
// each. DemoActions_Register puts them into the type table. Until the demo
// editors are built, seams/demoaction_types_seam.cpp gives empty actions
// and no editors.
#pragma once

#include "demoaction.h"

enum DemoActionType_t {
  DEMO_ACTION_UNKNOWN = 0,
  DEMO_ACTION_SKIPAHEAD = 1,
  DEMO_ACTION_STOPPLAYBACK = 2,
  DEMO_ACTION_PLAYCOMMANDS = 3,
  DEMO_ACTION_SCREENFADE_START = 4,
  DEMO_ACTION_TEXTMESSAGE_START = 6,
  DEMO_ACTION_PLAYCDTRACK_START = 8,
  DEMO_ACTION_PLAYCDTRACK_STOP = 9,
  DEMO_ACTION_PLAYSOUND_START = 10,
  DEMO_ACTION_PAUSE = 18,
  DEMO_ACTION_CHANGEPLAYBACKRATE = 19,
  DEMO_ACTION_ZOOM = 20,
};

CBaseDemoAction *CreateDemoActionSkipAhead();
CBaseDemoAction *CreateDemoActionStopPlayback();
CBaseDemoAction *CreateDemoActionPlayCommands();
CBaseDemoAction *CreateDemoActionScreenFadeStart();
CBaseDemoAction *CreateDemoActionTextMessageStart();
CBaseDemoAction *CreateDemoActionCDTrackStart();
CBaseDemoAction *CreateDemoActionCDTrackStop();
CBaseDemoAction *CreateDemoActionPlaySoundStart();
CBaseDemoAction *CreateDemoActionChangePlaybackRate();
CBaseDemoAction *CreateDemoActionPausePlayback();
CBaseDemoAction *CreateDemoActionZoom();

CBaseActionEditDialog *EditSkipAhead(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
CBaseActionEditDialog *EditStopPlayback(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
CBaseActionEditDialog *EditPlayCommands(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
CBaseActionEditDialog *EditScreenFadeStart(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
CBaseActionEditDialog *EditTextMessageStart(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction,
                                            bool bNewAction);
CBaseActionEditDialog *EditCDTrackStart(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
CBaseActionEditDialog *EditPlaySoundStart(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
CBaseActionEditDialog *EditChangePlaybackRate(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction,
                                              bool bNewAction);
CBaseActionEditDialog *EditPause(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
CBaseActionEditDialog *EditZoom(CDemoEditorPanel *pEditor, CBaseDemoAction *pAction, bool bNewAction);
