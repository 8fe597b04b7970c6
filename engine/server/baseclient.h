// CBaseClient: what every kind of server-side connection shares (the game
// server's players and the relay's spectators derive from it). It binds a
// player slot to a network channel and keeps the player's name, user id,
// user settings and sign-on state; it handles the client-to-server control
// messages, delivers game events, prints to the client's console and drops
// the player, and fills the player record of the user-info table.
//
// Ownership: the server creates one object per player slot when the slot is
// first needed and keeps it for the server's life; Clear empties it and
// Connect binds it to the next player. The channel is the socket layer's;
// the object registers its message handlers on it (the channel owns those)
// and shuts it down when the player goes.
//
// Threads: the server frame's thread; snapshot sending may run one job per
// connection, each touching only its own.
//
// The sign-on progression is in baseclient_signon.cpp; send timing,
// snapshots and acknowledgements in baseclient_snapshot.cpp; the netspike log
// in baseclient_netspike.cpp.
#pragma once

#include "iclient.h"

#include "net/netmessages_net.h"

#include "igameevents.h"
#include "inetmsghandler.h"
#include "player_info.h"
#include "plexoid.h"

#include <bitset>
#include <cstdarg>

class CBaseServer;
class CClientFrame;
class CCommand;
class CEventInfo;
class CFrameSnapshot;
class KeyValues;
class bf_write;
struct StringTableUpdateData;

// Entity slots of a snapshot (the baselines sent set has one bit each).
constexpr int CLIENT_MAX_EDICTS = 2048;
constexpr int CLIENT_SNAPSHOT_BUFFER = 40000;       // one snapshot message
constexpr int CLIENT_LARGE_SNAPSHOT_BUFFER = 80000; // the same with "net_megasnapshot"

class CBaseClient : public IGameEventListener2, public IClient, public IClientMessageHandler {
public:
  CBaseClient();
  ~CBaseClient() override;
  CBaseClient(const CBaseClient &) = delete;
  CBaseClient &operator=(const CBaseClient &) = delete;

  // IGameEventListener2
  void FireGameEvent(IGameEvent *event) override;
  int GetEventDebugID() override { return m_nListenerDebugID; }

  // INetChannelHandler: registers the client-to-server messages on the
  // channel; the rest is each kind's own.
  void ConnectionStart(INetChannel *chan) override;

  // IClient
  void Connect(const char *pName, int nUserID, INetChannel *pNetChannel, bool bFakePlayer,
               int nCrossPlayPlatform, const UserSettingList_t *pSettings) override;
  void Inactivate() override;
  void Reconnect() override;
  void Disconnect(const char *pFormat, ...) override FMTFUNC(2, 3);
  int GetPlayerSlot() const override { return m_nPlayerSlot; }
  int GetUserID() const override { return m_UserID; }
  const USERID_t GetNetworkID() const override;
  const char *GetClientName() const override { return m_Name; }
  INetChannel *GetNetChannel() const override { return m_NetChannel; }
  IServer *GetServer() const override;
  const char *GetUserSetting(const char *pName) const override;
  const char *GetNetworkIDString() const override;
  void SetRate(int nRate, bool bForce) override;
  int GetRate() const override;
  void SetUpdateRate(int nUpdateRate, bool bForce) override;
  int GetUpdateRate() const override;
  void Clear() override;
  int GetMaxAckTickCount() const override;
  bool ExecuteStringCommand(const char *pCommand) override;
  bool SendNetMsg(INetMessage &msg, bool bForceReliable = false, bool bVoice = false) override;
  void ClientPrintf(const char *pFormat, ...) override FMTFUNC(2, 3);
  bool IsConnected() const override { return m_nSignonState >= SIGNONSTATE_CONNECTED; }
  bool IsSpawned() const override { return m_nSignonState >= SIGNONSTATE_NEW; }
  bool IsActive() const override { return m_nSignonState == SIGNONSTATE_FULL; }
  bool IsFakeClient() const override { return m_bFakePlayer; }
  bool IsGVTV() const override { return m_bIsGVTV; }
  bool IsHearingClient(int) const override { return false; }
  bool IsProximityHearingClient(int) const override { return false; }
  void SetMaxRoutablePayloadSize(int nBytes) override;
  bool IsSplitScreenUser() const override { return m_bSplitScreenUser; }
  bool CheckConnect() override { return true; }
  bool IsLowViolenceClient() const override { return m_bLowViolence; }
  CBaseClient *GetSplitScreenOwner() const override { return m_pSplitScreenOwner; }
  int GetNumPlayers() const override;
  bool IsHumanPlayer() const override;
  int GetCrossPlayPlatform() const override { return m_nCrossPlayPlatform; }

  // IClientMessageHandler. Each answers false to drop the connection.
  bool ProcessTick(NET_Tick *msg) override;
  bool ProcessStringCmd(NET_StringCmd *msg) override;
  bool ProcessSetConVar(NET_SetConVar *msg) override;
  bool ProcessSignonState(NET_SignonState *msg) override;
  bool ProcessSplitScreenUser(NET_SplitScreenUser *msg) override;
  bool ProcessClientInfo(CLC_ClientInfo *msg) override;
  bool ProcessBaselineAck(CLC_BaselineAck *msg) override;
  bool ProcessListenEvents(CLC_ListenEvents *msg) override;
  bool ProcessSplitPlayerConnect(CLC_SplitPlayerConnect *msg) override;
  bool ProcessLoadingProgress(CLC_LoadingProgress *msg) override;
  bool ProcessCmdKeyValues(CLC_CmdKeyValues *msg) override { return true; }

  // Hooks of each kind.
  virtual void DemoRestart() {}
  virtual bool UpdateAcknowledgedFramecount(int nTick);
  virtual bool ShouldSendMessages();
  virtual void UpdateSendState();
  // Zeroes the record; false (record zero) unless connected.
  virtual bool FillUserInfo(player_info_t &info);
  // Takes name, rates and payload size from the user settings.
  virtual void UpdateUserSettings();
  virtual void WriteGameSounds(bf_write &, int) {}
  virtual CClientFrame *GetDeltaFrame(int) { return nullptr; }
  virtual void SendSnapshot(CClientFrame *pFrame);
  virtual bool SendServerInfo();
  virtual bool SendSignonData();
  virtual void SpawnPlayer();
  virtual void ActivatePlayer();
  // Cleans the name, makes it unique among the server's connected clients
  // and stores it as the user setting "name".
  virtual void SetName(const char *pName);
  virtual void SetUserCVar(const char *pName, const char *pValue);
  virtual void FreeBaselines();
  // True when the event is not for this player.
  virtual bool IgnoreTempEntity(CEventInfo *pEvent);
  virtual bool ProcessSignonStateMsg(int nState, int nSpawnCount);
  virtual void PerformDisconnection(const char *pReason);

  void SetConVars(const UserSettingList_t &list);
  // Assigns the sign-on state; a change of IsConnected (of a human or a
  // split-screen player) lets the game server re-check hibernation.
  void SetSignonState(int nState);
  void OnRequestFullUpdate(const char *pReason);
  uint64 GetXUID() const;
  void SetPlexoID(const CPlexoID &id) { m_PlexoID = id; }
  const CPlexoID &GetPlexoID() const { return m_PlexoID; }
  // "ss_disconnect [slot]" run for this connection: removes that
  // split-screen player.
  void SplitScreenDisconnect(const CCommand &args);
  bool IsSplitScreenPartner(const CBaseClient *pOther) const;
  void SetNetspikeThreshold(int nBytes) { m_nNetspikeThreshold = nBytes; }
  bool IsNetspikeTracing() const { return m_nNetspikeThreshold != 0; }
  void TraceNetspikeBits(bf_write &buf, const char *pFormat, ...) FMTFUNC(3, 4);
  void TraceNetspikeValue(int nBits, const char *pFormat, ...) FMTFUNC(3, 4);
  // Writes the traced entries to the log when the traced size reached the
  // threshold, and clears them either way.
  void FlushNetspike();

  // Fields in the order every kind of connection shares them.
  int m_nListenerDebugID = EVENT_DEBUG_ID_INIT; // EVENT_DEBUG_ID_SHUTDOWN once destroyed
  bool m_bSplitScreenUser = false;              // an extra player riding on another connection
  bool m_bSplitScreenRemoving = false;          // set by the server while it adds or removes one
  int m_nSplitScreenSlot = 0;                   // 0 for the owner
  CBaseClient *m_SplitScreenUsers[MAX_SPLITSCREEN_CLIENTS] = {}; // entry 0 is this connection
  CBaseClient *m_pSplitScreenOwner = nullptr;
  int m_nPlayerSlot = 0;  // index in the server's slot table
  int m_nEntityIndex = 0; // the player's entity
  int m_UserID = 0;
  char m_Name[MAX_PLAYER_NAME_LENGTH] = {};
  CPlexoID m_PlexoID;
  char m_FriendsName[MAX_PLAYER_NAME_LENGTH] = {}; // the platform name the client reported
  KeyValues *m_ConVars = nullptr;                  // "userinfo", owned
  bool m_bConVarsChanged = false;                  // settings arrived; the server calls UpdateUserSettings
  bool m_bSendServerInfo = false;                  // the server sends the server information next frame
  CBaseServer *m_Server = nullptr;
  bool m_bIsGVTV = false;
  uint32 m_nSendtableCRC = 0;
  struct CustomFile_t {
    uint32 crc = 0;
    uint32 reqID = 0; // transfer id of our request for it
  };
  CustomFile_t m_nCustomFiles[MAX_CUSTOM_FILES];
  int m_nFilesDownloaded = 0;
  INetChannel *m_NetChannel = nullptr; // none for bots
  int m_nSignonState = SIGNONSTATE_NONE;
  int m_nDeltaTick = -1;         // last acknowledged snapshot; -1 forces a full update
  int m_nStringTableAckTick = 0; // the client has every string-table change up to here
  int m_nSignonTick = 0;
  CFrameSnapshot *m_pLastSnapshot = nullptr; // referenced
  int m_nLoadingProgress = 0;
  CFrameSnapshot *m_pBaseline = nullptr; // referenced
  int m_nBaselineUpdateTick = -1;        // unacknowledged baseline update, -1 none
  std::bitset<CLIENT_MAX_EDICTS> m_BaselinesSent;
  int m_nBaselineUsed = 0;      // which of the client's two baselines is current
  int m_nForceWaitForTick = -1; // an unacknowledged reliable full update, -1 none
  bool m_bFakePlayer = false;
  bool m_bReceivedPacket = false;
  bool m_bLowViolence = false;
  double m_fNextMessageTime = 0.0; // network time
  float m_fSnapshotInterval = 0.0f;
  int m_nCrossPlayPlatform = CROSSPLAY_PLATFORM_FIRST;
  unsigned char m_SnapshotBuffer[CLIENT_SNAPSHOT_BUFFER];
  unsigned char m_LargeSnapshotBuffer[CLIENT_LARGE_SNAPSHOT_BUFFER];
  int m_nNetspikeThreshold = 0; // bytes; 0 off
  int m_nNetspikeStartBit = 0;
  int m_nNetspikeLastBit = 0;
  struct NetspikeEntry_t {
    char label[64];
    int bits;
  };
  CUtlVector<NetspikeEntry_t> m_NetspikeEntries;
  void AddNetspikeEntry(int nBits, const char *pFormat, va_list args);
};

// The string-table container's update writer: one message per changed
// table, for every kind of connection's snapshots.
bool SV_WriteUpdateStringTable(const StringTableUpdateData &update, bf_write &buf);
