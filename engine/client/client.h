// The local client's state of one split-screen slot. A stand-in: the
// per-slot client state (frames, precache tables, the game messages)
// replaces this header's CClientState and seams/client_seam.cpp; the
// connection itself is the real CBaseClientState.
#pragma once

#include "client/baseclientstate.h"

class CClientState : public CBaseClientState {
public:
  bool ParsePacketEntities(SVC_PacketEntities *entmsg) override;

  // The game messages, not handled yet: accepted and dropped.
  bool ProcessVoiceInit(SVC_VoiceInit *msg) override;
  bool ProcessVoiceData(SVC_VoiceData *msg) override;
  bool ProcessSounds(SVC_Sounds *msg) override;
  bool ProcessFixAngle(SVC_FixAngle *msg) override;
  bool ProcessCrosshairAngle(SVC_CrosshairAngle *msg) override;
  bool ProcessBSPDecal(SVC_BSPDecal *msg) override;
  bool ProcessGameEvent(SVC_GameEvent *msg) override;
  bool ProcessUserMessage(SVC_UserMessage *msg) override;
  bool ProcessEntityMessage(SVC_EntityMessage *msg) override;
  bool ProcessTempEntities(SVC_TempEntities *msg) override;
  bool ProcessPrefetch(SVC_Prefetch *msg) override;
  bool ProcessPaintmapData(SVC_PaintmapData *msg) override;

  // The local player may pause the server (single-player and listen games).
  bool m_bPausePermission = true;
};

// The client state of split-screen slot 0, which owns the connection.
CClientState &GetBaseLocalClient();
