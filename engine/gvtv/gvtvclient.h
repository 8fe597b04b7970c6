// CGVTVClient: one downstream connection of the relay server, a spectator
// or a further relay that rebroadcasts this one. It never owns a player
// entity and never changes the game: it receives the relay's stored frames
// as snapshots, may chat within its chat group and may ask for the
// broadcast's status.
//
// Ownership: the relay server creates one record per slot (CreateNewClient)
// and keeps it for its client table's life. Main thread only.
#pragma once

#include "server/baseclient.h"

class CGVTVServer;

class CGVTVClient : public CBaseClient {
public:
  CGVTVClient(int nSlot, CGVTVServer *pServer);
  ~CGVTVClient() override;

  // INetChannelHandler
  void ConnectionClosing(const char *reason) override;
  void ConnectionCrashed(const char *reason) override;
  void PacketStart(int incoming_sequence, int outgoing_acknowledged) override;
  void PacketEnd() override {}
  void FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileReceived(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileDenied(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileSent(const char *fileName, unsigned int transferID, bool isDemoFile) override;

  // IClient
  void Clear() override;
  void SetRate(int nRate, bool bForce) override;
  void SetUpdateRate(int nUpdateRate, bool bForce) override;
  bool ExecuteStringCommand(const char *pCommand) override;

  // IClientMessageHandler: spectators send nothing the relay acts on
  // beyond their settings, commands and sign-on.
  bool ProcessSetConVar(NET_SetConVar *msg) override;
  // As the base, except that the relay flag stays as admission decided it.
  bool ProcessClientInfo(CLC_ClientInfo *msg) override;
  bool ProcessMove(CLC_Move *) override { return true; }
  bool ProcessVoiceData(CLC_VoiceData *) override { return true; }
  bool ProcessListenEvents(CLC_ListenEvents *) override { return true; }
  bool ProcessRespondCvarValue(CLC_RespondCvarValue *) override { return true; }
  bool ProcessFileCRCCheck(CLC_FileCRCCheck *) override { return true; }
  bool ProcessCmdKeyValues(CLC_CmdKeyValues *) override { return true; }

  // CBaseClient
  bool ShouldSendMessages() override;
  void UpdateUserSettings() override;
  CClientFrame *GetDeltaFrame(int nTick) override;
  void SendSnapshot(CClientFrame *pFrame) override;
  bool SendSignonData() override;
  void SpawnPlayer() override;

  // The password of the connect request (at most 63 characters).
  void SetConnectPassword(const char *pPassword);
  const char *GetChatGroup() const { return m_szChatGroup; }
  bool IsNoChat() const { return m_bNoChat; }

  // Fields in declared order.
  int m_nLastSendTick = 0;
  double m_fLastSendTime = 0.0;      // network time
  char m_szPassword[64] = {};        // never printed
  double m_flLastChatTime = 0.0;     // network time of the last accepted chat line
  bool m_bNoChat = false;            // the user setting "tv_nochat"
  char m_szChatGroup[64] = {};
  CGVTVServer *m_pRelayServer = nullptr;

private:
  // Password checks, dispatching and the address restriction of the first
  // settings; false when the client was sent elsewhere or dropped.
  bool CheckAdmission();
  void Chat(const char *pText);
  void PrintStatus();
};

// True when the two passwords are equal regardless of letter case. The time
// taken depends on their lengths only, not on where they differ.
bool GVTV_PasswordMatches(const char *pGiven, const char *pExpected);
