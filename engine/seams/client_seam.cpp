// Stands in for the local client state's game messages (accepted and
// dropped) and the remote performance test.
#include "client/client.h"

bool CClientState::ProcessVoiceInit(SVC_VoiceInit *) { return true; }
bool CClientState::ProcessVoiceData(SVC_VoiceData *) { return true; }
bool CClientState::ProcessSounds(SVC_Sounds *) { return true; }
bool CClientState::ProcessFixAngle(SVC_FixAngle *) { return true; }
bool CClientState::ProcessCrosshairAngle(SVC_CrosshairAngle *) { return true; }
bool CClientState::ProcessBSPDecal(SVC_BSPDecal *) { return true; }
bool CClientState::ProcessGameEvent(SVC_GameEvent *) { return true; }
bool CClientState::ProcessUserMessage(SVC_UserMessage *) { return true; }
bool CClientState::ProcessEntityMessage(SVC_EntityMessage *) { return true; }
bool CClientState::ProcessTempEntities(SVC_TempEntities *) { return true; }
bool CClientState::ProcessPrefetch(SVC_Prefetch *) { return true; }
bool CClientState::ProcessPaintmapData(SVC_PaintmapData *) { return true; }

void ForgetRemotePerfClient(int) {}
