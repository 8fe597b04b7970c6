// CGameClient: the game server's player connection. On top of the base
// connection it binds the player to the player's edict and to the server
// library, runs the player's movement and string commands, keeps the client
// frames that snapshots are delta-compressed against, queues the sounds the
// player hears, checks the client's files on a pure server and moves custom
// files (sprays) between client and server.
//
// Ownership: the game server sv creates one per player slot and keeps it for
// the server's life. Client frames come from the object's own pool.
//
// Threads: the server frame's thread; SendSnapshot and WriteGameSounds may
// run in a send job for this player, touching only this connection.
#pragma once

#include "baseclient.h"

#include "audio/soundinfo.h"
#include "client/clientframe.h"

#include "basis1/utlvector.h"

#include <cstdint>

struct edict_t;
class SVC_Sounds;

class CGameClient : public CBaseClient, public CClientFrameManager {
public:
  CGameClient(int nSlot, CBaseServer *pServer);
  ~CGameClient() override;

  // INetChannelHandler
  void ConnectionClosing(const char *reason) override;
  void ConnectionCrashed(const char *reason) override;
  void PacketStart(int incoming_sequence, int outgoing_acknowledged) override;
  void PacketEnd() override;
  void FileReceived(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileDenied(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileSent(const char *fileName, unsigned int transferID, bool isDemoFile) override;

  // IClient
  void Connect(const char *pName, int nUserID, INetChannel *pNetChannel, bool bFakePlayer,
               int nCrossPlayPlatform, const UserSettingList_t *pSettings) override;
  void Inactivate() override;
  void Reconnect() override;
  void Disconnect(const char *pFormat, ...) override FMTFUNC(2, 3);
  void SetRate(int nRate, bool bForce) override;
  void SetUpdateRate(int nUpdateRate, bool bForce) override;
  void Clear() override;
  bool ExecuteStringCommand(const char *pCommand) override;
  bool SendNetMsg(INetMessage &msg, bool bForceReliable = false, bool bVoice = false) override;
  bool IsHearingClient(int nPlayerSlot) const override;
  bool IsProximityHearingClient(int nPlayerSlot) const override;
  bool CheckConnect() override;

  // IClientMessageHandler
  bool ProcessClientInfo(CLC_ClientInfo *msg) override;
  bool ProcessMove(CLC_Move *msg) override;
  bool ProcessVoiceData(CLC_VoiceData *msg) override;
  bool ProcessRespondCvarValue(CLC_RespondCvarValue *msg) override;
  bool ProcessFileCRCCheck(CLC_FileCRCCheck *msg) override;
  bool ProcessCmdKeyValues(CLC_CmdKeyValues *msg) override;

  // CBaseClient
  bool UpdateAcknowledgedFramecount(int nTick) override;
  bool ShouldSendMessages() override;
  void UpdateUserSettings() override;
  void WriteGameSounds(bf_write &buf, int nMaxSounds) override;
  CClientFrame *GetDeltaFrame(int nTick) override;
  void SendSnapshot(CClientFrame *pFrame) override;
  bool SendSignonData() override;
  void SpawnPlayer() override;
  void ActivatePlayer() override;
  bool IgnoreTempEntity(CEventInfo *pEvent) override;
  bool ProcessSignonStateMsg(int nState, int nSpawnCount) override;
  void PerformDisconnection(const char *pReason) override;

  // Once per tick before the transmit check: a new client frame bound to
  // the snapshot becomes the frame being prepared; the oldest frames beyond
  // the budget go.
  void SetupPackInfo(CFrameSnapshot *pSnapshot);
  // The frame to send this tick; null when there is none.
  CClientFrame *GetSendFrame();
  // A sound for this player (sv_sound.cpp): reliable ones go at once and
  // advance the sound counter; others wait for the next snapshot carrying
  // the counter's value. Nothing for bots or while a replay is shown.
  void DeliverSound(const SoundInfo_t &sound, bool bReliable);
  // Queues a sound for the next snapshot.
  void QueueSound(const SoundInfo_t &sound) { m_Sounds.AddToTail(sound); }
  // Writes up to nMaxSounds queued sounds into msg; answers how many.
  int FillSoundsMessage(SVC_Sounds &msg, int nMaxSounds);
  void RequestCustomFiles();
  void SendFixAngle();
  // The relay's proxy hands its snapshot, sounds and temporary entities to
  // the local relay instead of a channel.
  void SendRelaySnapshot(CClientFrame *pFrame);
  edict_t *GetEdict() const { return m_pEdict; }

  // Fields in declared order.
  bool m_bVoiceLoopback = false;
  uint64_t m_VoiceStreams = 0;   // slots this player's voice goes to
  uint64_t m_VoiceProximity = 0; // slots that hear this player with proximity
  int m_LastMovementTick = 0;    // server tick of the last processed CLC_Move
  edict_t *m_pEdict = nullptr;
  CUtlVector<SoundInfo_t> m_Sounds; // unreliable sounds waiting for the next snapshot
  edict_t *m_pViewEntity = nullptr; // none: the player itself
  CClientFrame *m_pCurrentFrame = nullptr;
  bool m_bIsInReplayMode = false;
  float m_fActivationTime = -1.0f; // engine real time when the player became active
  // Reliable sounds advance it (1023 wraps to 0); unreliable ones carry it.
  int m_nSoundSequence = 0;
};

// The rate a client's "rate" setting may have on this server: within
// "sv_minrate" and "sv_maxrate" where they are set, then 1000..30000.
int ClampClientRate(int nRate);
