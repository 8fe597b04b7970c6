// The player entity as the server library's infrastructure uses it: its
// connection state, name, fake-client bit, split-screen links, view punch
// and the once-only message guard. The player's game behaviour (movement,
// weapons, HUD state) belongs to the player's own area and grows here.
// Main thread only.
#pragma once

#include "entity/baseentity.h"
#include "handles/ehandle.h"

#include "basis1/utlvector.h"
#include "mathlib/qangle.h"
#include "playerstate.h"
#include "usercmd/usercmd.h"

// Bytes of a client's area-portal bits: one bit for each of 192 portals.
constexpr int MAX_AREA_PORTAL_STATE_BYTES = 24;

// The 3D sky box a player sees. The sky camera's per-frame client update
// fills the rest of the record (scale, origin, fog); the area is 255 while
// there is no sky camera.
struct sky3dparams_t {
  int area = 255;
};

class CBasePlayer : public CBaseEntity {
public:
  DECLARE_CLASS(CBasePlayer, CBaseEntity);

  enum ConnectionState { PlayerConnected = 0, PlayerDisconnecting = 1, PlayerDisconnected = 2 };

  bool IsPlayer() const override { return true; }
  bool IsNetClient() const override { return true; }
  bool IsFakeClient() const { return (GetFlags() & FL_FAKECLIENT) != 0; }
  // The two client kinds that are not real players (a broadcast relay and a
  // recorder); both false for an ordinary player.
  bool IsGVTV() const { return m_bIsGVTV; }
  bool IsReplay() const { return m_bIsReplay; }

  int GetConnectionState() const { return m_iConnected; }
  void SetConnectionState(ConnectionState state) { m_iConnected = state; }
  bool IsDisconnected() const { return m_iConnected == PlayerDisconnected; }

  const char *GetPlayerName() const { return m_szNetname; }
  void SetPlayerName(const char *pName);

  // Split screen: a guest is an extra player of another client's machine.
  bool IsSplitScreenPlayer() const { return m_bSplitScreenPlayer; }
  CBasePlayer *GetSplitScreenPlayerOwner() const { return m_hSplitOwner.Get(); }
  CUtlVector<CHandle<CBasePlayer>> &GetLinkedPlayers() { return m_hSplitScreenPlayers; }
  // Makes this player a guest of pOwner (linked on both sides).
  void SetSplitScreenPlayer(CBasePlayer *pOwner);

  // The accumulated view punch the client adds to its view angles.
  const QAngle &GetPunchAngle() const { return m_vecPunchAngle; }
  void ViewPunch(const QAngle &angleOffset);

  // The once-only guard: for a name in its table, whether the message was
  // already sent to this player (marking it sent); other names are never
  // guarded. The table is the player's; it holds no name yet.
  bool CheckMessageSentOnce(const char *pMessageName);

  // The client's interface to the player.
  // The replay delay in ticks and the entity whose view is replayed; none.
  virtual int GetReplayDelay(int &nEntity) {
    nEntity = 0;
    return 0;
  }
  // The client sent voice data this frame.
  virtual void OnVoiceTransmit() {}
  // Adds the player's own view to the visibility set the engine builds: its
  // eye position unless another entity gives the view.
  virtual void SetupVisibility(CBaseEntity *pViewEntity, unsigned char *pvs, int pvssize);
  // Takes the client's area-portal bits of this frame's visibility set-up.
  void UpdateAreaBits(const unsigned char (&portalBits)[MAX_AREA_PORTAL_STATE_BYTES]);
  const unsigned char *GetAreaPortalBits() const { return m_chAreaPortalBits; }
  // Current over default field of view; the view is not zoomed yet.
  float GetFOVScale() const { return 1.0f; }
  // The entity the player points at for debugging; none yet.
  virtual CBaseEntity *FindPickerEntity() { return nullptr; }

  // One packet's user commands, newest first (index 0 = newest); the first
  // newCount are new, the rest the client's repeats of older ones.
  struct CommandBatch {
    CUtlVector<CUserCmd> commands;
    int newCount = 0;
    int totalCount = 0;
    int droppedPackets = 0;
    bool paused = false;
  };
  // Takes a decoded batch from the client interface (at most 62 commands).
  // Running the commands is the movement's, which is not built; until it
  // drains a queue, only the latest batch is kept, so nothing grows.
  virtual void ProcessUsercmds(CUserCmd *cmds, int numcmds, int totalcmds, int dropped_packets, bool paused);
  const CommandBatch &GetLatestCommandBatch() const { return m_LatestBatch; }
  // The most recent command received; all zero before the first.
  const CUserCmd &GetLastUserCommand() const { return m_LastCmd; }
  bool IsGamePaused() const { return m_bGamePaused; }

  sky3dparams_t m_skybox3d;
  bool m_bIsGVTV = false;
  bool m_bIsReplay = false;
  CPlayerState pl;
  float m_flMaxspeed = 0.0f; // sent
  // The client's settings, from its console variables.
  int m_nUpdateRate = 20;
  float m_fLerpTime = 0.1f;
  bool m_bPredictionEnabled = false;
  bool m_bPredictWeapons = false;
  bool m_bLagCompensation = false;

private:
  int m_iConnected = PlayerConnected;
  char m_szNetname[32] = {};
  bool m_bSplitScreenPlayer = false;
  CHandle<CBasePlayer> m_hSplitOwner;
  CUtlVector<CHandle<CBasePlayer>> m_hSplitScreenPlayers;
  QAngle m_vecPunchAngle{0, 0, 0};
  unsigned m_nMessagesSentOnce = 0;
  unsigned char m_chAreaPortalBits[MAX_AREA_PORTAL_STATE_BYTES] = {};
  CommandBatch m_LatestBatch;
  CUserCmd m_LastCmd;
  bool m_bGamePaused = false;
};

inline CBasePlayer *ToBasePlayer(CBaseEntity *pEntity) {
  return pEntity && pEntity->IsPlayer() ? static_cast<CBasePlayer *>(pEntity) : nullptr;
}
