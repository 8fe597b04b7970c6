// The voice game manager: decides, a few times a second, which players hear
// which other players' voice chat, tells the engine's voice server and sends
// every client its can-hear and mute masks. The game rules own the one
// manager, initialise it, forward the clients' voice commands and
// connections to it and update it from their per-frame think. Main thread.
#pragma once

#include "eiface.h"

#include <cstdint>

class CBaseEntity;
class CCommand;

// The game's rule for who hears whom.
class IVoiceGameMgrHelper {
public:
  virtual ~IVoiceGameMgrHelper() = default;
  // Whether the listener hears the talker; bProximity reports whether the
  // voice fades with distance.
  virtual bool CanPlayerHearPlayer(CBaseEntity *pListener, CBaseEntity *pTalker, bool &bProximity) = 0;
};

constexpr int VOICE_MAX_PLAYERS = 33;
constexpr double VOICE_UPDATE_INTERVAL = 0.3;

class CVoiceGameMgr {
public:
  virtual ~CVoiceGameMgr();

  bool Init(IVoiceGameMgrHelper *pHelper, int maxClients);
  // The game rules pass the player entity of the client.
  void ClientConnected(CBaseEntity *pPlayer);
  // True when the command was the manager's ("vban", "VModEnable").
  bool ClientCommand(CBaseEntity *pPlayer, const CCommand &args);
  // Bit (speaker - 1) of the listener's mute mask; indices from 1.
  bool PlayerHasBlockedPlayer(int iSpeaker, int iListener) const;
  // Runs the mask update once 0.3 s of frame time have gathered.
  void Update(double frametime);

  int PlayerCount() const { return m_nMaxPlayers; }

protected:
  // The player in a slot (1 to the player count), null when it holds none.
  virtual CBaseEntity *PlayerInSlot(int iSlot);
  // The two voice messages, to one player.
  virtual void SendRequestState(CBaseEntity *pPlayer);
  virtual void SendVoiceMask(CBaseEntity *pPlayer, const CPlayerBitVec &canHear, const CPlayerBitVec &mute,
                             bool bEnabled);

private:
  void UpdateMasks();

  IVoiceGameMgrHelper *m_pHelper = nullptr;
  int m_nMaxPlayers = 0;
  double m_UpdateInterval = 0.0;
};

// The library's one manager.
CVoiceGameMgr *GetVoiceGameMgr();

// The masks are library-wide; tests start from a clean set.
void VoiceGameMgr_ResetMasks();
