// CBaseClientState: the client end of one connection to a game server. It
// finds the server (challenge requests and the connect packet, resent on a
// timer), optionally reserves the server for a lobby first, creates the
// network channel once the server accepts, walks the sign-on states as the
// server sends the level's data, keeps what the server describes (server
// classes, string tables, entity baselines) and tears it all down on
// disconnect.
//
// The local client's per-slot state (CClientState, client.h) and the
// relay's client state derive from it. Connectionless packets reach it
// through IConnectionlessPacketHandler (cl_connectionless.cpp), the channel's
// messages through IServerMessageHandler (cl_servermessages.cpp), the
// channel's events through INetChannelHandler.
//
// Threads: main thread only, inside the engine frame.
// Time: "now" is the network clock (NET_GetTime), which moves only with the
// host frame (or a test's NET_SetTime); nothing here sleeps.
#pragma once

#include "client/cl_clockdrift.h"

#include "basehandle.h"
#include "basis1/netadr.h"
#include "basis1/utlstring.h"
#include "basis1/utlvector.h"
#include "inetchannel.h"
#include "inetmsghandler.h"
#include "net/net.h"
#include "net/netmessages_net.h"
#include "networktables/dt_recv_eng.h"

#include <cfloat>
#include <cstdint>

class CEntityReadInfo;
class ClientClass;
class CNetworkStringTableContainer;
class INetworkStringTable;
class KeyValues;
class PackedEntity;
class CAsyncOperation_ReserveServer;
class IMatchAsyncOperation;

constexpr int PORT_SERVER = 27015;      // a server address without a port gets this one
constexpr int MAX_SERVER_CLASSES = 512; // class ids travel in at most 9 bits
constexpr int MAX_CLIENT_PLAYERS = 64;  // the most player slots a server may announce
constexpr int CL_MAX_MAPNAME = 40;      // map path and name buffers
constexpr int CL_LOBBY_TYPE_SIZE = 15;  // lobby type text from a challenge reply
constexpr int CL_CONNECT_PACKET_SIZE = 1200;
constexpr int CL_RESERVE_PACKET_SIZE = 728;
constexpr int CL_MAX_RESERVE_SETTINGS = 600; // reservation settings above this fail at once
constexpr unsigned short CL_NO_BASELINE_INDEX = 65535;
constexpr double CL_LOBBY_MEMORY_SECONDS = 60.0;
constexpr double CL_RESERVE_RESEND_SECONDS = 3.0;
constexpr int CL_RESERVE_MAX_RESENDS = 2;

// One address to try: its kind ("public", "private" or "direct"), the text
// the user gave, and that text parsed (valid once CheckForResend parsed it).
struct ConnectAddress {
  CUtlString m_Name;
  CUtlString m_Address;
  netadr_t m_Adr;
};
using ConnectAddressList = CUtlVector<ConnectAddress>;

// Adds an entry unless one with the same address text (ignoring case) is
// listed already.
void ConnectAddress_Add(ConnectAddressList &list, const char *pName, const char *pAddress);
// Whether an entry's parsed address is adr.
bool ConnectAddress_Has(const ConnectAddressList &list, const netadr_t &adr);

// What ReserveServer is asked to do. The settings are copied; the callback
// hears the finished operation (which may be null when none was wanted).
struct ServerReservationRequest {
  const char *m_pPublicAddress = "";
  const char *m_pPrivateAddress = "";
  uint64_t m_uiCookie = 0;
  KeyValues *m_pSettings = nullptr;
  void (*m_pfnCallback)(IMatchAsyncOperation *pOperation, void *pContext) = nullptr;
  void *m_pCallbackContext = nullptr;
  IMatchAsyncOperation **m_ppOperation = nullptr; // where to hand back the operation; null for none
};

class CBaseClientState : public INetChannelHandler,
                         public IConnectionlessPacketHandler,
                         public IServerMessageHandler,
                         protected IClockDriftClient {
public:
  CBaseClientState();
  ~CBaseClientState() override;
  CBaseClientState(const CBaseClientState &) = delete;
  CBaseClientState &operator=(const CBaseClientState &) = delete;

  // INetChannelHandler
  void ConnectionStart(INetChannel *chan) override;
  void ConnectionClosing(const char *reason) override;
  void ConnectionCrashed(const char *reason) override;
  void PacketStart(int incoming_sequence, int outgoing_acknowledged) override;
  void PacketEnd() override;
  void FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileReceived(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileDenied(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void FileSent(const char *fileName, unsigned int transferID, bool isDemoFile) override;

  // The game-details reply of a lobby server (see cl_reservation.cpp).
  virtual void OnNetLanConnectionlessPacket(KeyValues *pEvent);
  virtual void Clear();
  virtual void FullConnect(const netadr_t &adr);
  virtual void Connect(const char *pPublicAddress, const char *pPrivateAddress);
  virtual void ConnectSplitScreen(const char *pPublicAddress, const char *pPrivateAddress, int nPlayers);
  // Checks and stores a sign-on state; false (with a message) when refused.
  virtual bool SetSignonState(int state, int count, NET_SignonState *msg);
  virtual void Disconnect(bool bShowMainMenu);
  virtual void SendConnectPacket(const netadr_t &netAdrRemote, int challengeNr, int authProtocol);
  virtual void RunFrame();
  virtual void CheckForResend(bool bForce = false);
  virtual void CheckForReservationResend();
  virtual void RequestServerDetails(const netadr_t &adr);
  virtual void InstallTableCallbacks(const char *pTableName);
  virtual bool HookStringTable(const char *pTableName);
  virtual bool LinkClasses();
  virtual int GetConnectionRetryNumber() const { return m_nRetryMax; }
  virtual const char *GetClientName();
  virtual void ReserveServer(const ServerReservationRequest &request);
  // The server's reservation reply; false when the sender is none of ours.
  virtual bool CheckForReservation(const netadr_t &from, bool bSuccess);
  virtual void HandleReserveServerChallengeResponse(int nChallenge);
  virtual void SetServerReservationCookie(uint64_t uiCookie) { m_nServerReservationCookie = uiCookie; }
  // Reads one packet-entities update into the client library's entities;
  // each derived state supplies it (cl_ents_parse.h).
  virtual void ParsePacketEntities(CEntityReadInfo &u) = 0;

  // IConnectionlessPacketHandler
  bool ProcessConnectionlessPacket(recvpacket_t *packet) override;

  // IServerMessageHandler: what every client state does with the server's
  // messages. The game messages (voice, sounds, angles, decals, events, user
  // and entity messages, temporary entities, prefetch, paint maps) belong to
  // the derived class.
  bool ProcessTick(NET_Tick *msg) override;
  bool ProcessStringCmd(NET_StringCmd *msg) override;
  bool ProcessSetConVar(NET_SetConVar *msg) override;
  bool ProcessSignonState(NET_SignonState *msg) override;
  bool ProcessSplitScreenUser(NET_SplitScreenUser *msg) override;
  bool ProcessPrint(SVC_Print *msg) override;
  bool ProcessServerInfo(SVC_ServerInfo *msg) override;
  bool ProcessSendTable(SVC_SendTable *msg) override;
  bool ProcessClassInfo(SVC_ClassInfo *msg) override;
  bool ProcessSetPause(SVC_SetPause *msg) override;
  bool ProcessCreateStringTable(SVC_CreateStringTable *msg) override;
  bool ProcessUpdateStringTable(SVC_UpdateStringTable *msg) override;
  bool ProcessSetView(SVC_SetView *msg) override;
  bool ProcessPacketEntities(SVC_PacketEntities *msg) override;
  bool ProcessMenu(SVC_Menu *msg) override;
  bool ProcessGameEventList(SVC_GameEventList *msg) override;
  bool ProcessGetCvarValue(SVC_GetCvarValue *msg) override;
  bool ProcessSplitScreen(SVC_SplitScreen *msg) override;
  bool ProcessCmdKeyValues(SVC_CmdKeyValues *msg) override;

  // A server's string command: straight into the active slot's command
  // buffer while server commands are unrestricted or the local server runs,
  // otherwise fenced by the markers that apply the server restrictions.
  bool QueueServerCommandText(const char *pText, bool bAllowConnect);

  // The answer to the password question; null or empty gives up.
  void OnPasswordEntered(const char *pPassword);
  // After a "connect" challenge reply or the password: sends the connect
  // packet, or asks a lobby server for its details.
  void ContinueConnect();

  // Non-virtual services of other parts of the client.
  INetworkStringTable *FindStringTableByName(const char *pName) const;
  // Entity baselines: two sets of MAX_EDICTS records, owned.
  PackedEntity *BaselineAt(int nSet, int nEntity) const;
  void StoreBaseline(int nSet, int nClassID, int nEntity, const void *pData, int nBits);
  void CopyBaselineSet(int nFrom, int nTo);
  void ReleaseBaselines();
  ClientClass *ClientClassOfServerClass(int nIndex) const;
  static ClientClass *ClientClassByNetworkName(const char *pName);
  // The class's instance baseline from the "instancebaseline" table; fatal
  // for a class index out of range. False when the table, the entry or its
  // data is missing.
  bool GetDynamicBaseline(int nClassIndex, const void *&pData, int &nBytes);
  void RequestCompleteUpdate(const char *pReason);
  void SendServerCommand(const char *pText);
  void RememberIPAddressForLobby(uint64_t uiLobbyID, const netadr_t &adr);

  bool IsConnected() const { return m_nSignonState >= SIGNONSTATE_CONNECTED; }
  bool IsActive() const { return m_nSignonState == SIGNONSTATE_FULL; }
  bool IsPaused() const { return m_bPaused; }
  int GetNumServerClasses() const { return m_nServerClasses; }
  bool IsReservationPending() const { return m_pServerReservationCallback != nullptr; }
  INetChannel *GetNetChannel() const { return m_NetChannel; }
  const ConnectAddressList &GetConnectAddresses() const { return m_ConnectAddresses; }

  // The connection.
  int m_Socket = NS_CLIENT;
  INetChannel *m_NetChannel = nullptr; // owned by the socket layer's channel list
  bool m_bSplitScreenUser = false;     // an added split-screen player's state
  int m_nChallengeNr = 0;              // echoed in the connect packet, given to the channel
  double m_flConnectTime = -FLT_MAX;   // last connection request; -FLT_MAX asks for one at once
  int m_nRetryNumber = 0;              // requests sent since Connect
  int m_nRetryMax = 4;                 // the request limit set by Connect
  ConnectAddressList m_ConnectAddresses;

  // The last server address seen for a lobby, remembered for a minute.
  double m_flLobbyMemoryExpiry = -1.0; // the engine clock's time
  netadr_t m_LobbyMemoryAddress;
  uint64_t m_uiLobbyMemoryID = 0;

  int m_nSignonState = SIGNONSTATE_NONE;
  double m_flNextCmdTime = -1.0; // when the next command packet may go
  int m_nServerCount = -1;       // spawn count of the server's level; -1 until given
  int m_nCurrentSequence = 0;    // last packet received
  CClockDriftManager m_ClockDriftMgr;
  int m_nServerTick = 0;
  int m_nClientTick = 0;
  int m_nOldestTick = 0; // the oldest client tick still kept (clock drift snaps it back)
  int m_nDeltaTick = -1; // server tick of the last entity update; -1 asks for a full one
  bool m_bPaused = false;
  int m_nViewEntity = 0;
  int m_nPlayerSlot = 0;
  int m_nSplitScreenSlot = 0;
  char m_szLevelFileName[CL_MAX_MAPNAME] = {};     // "maps/<map>.bsp"
  char m_szLevelBaseName[CL_MAX_MAPNAME] = {};     // the map's name
  char m_szLastLevelBaseName[CL_MAX_MAPNAME] = {}; // the previous level's map name
  int m_nMaxClients = 0;
  int m_nNumPlayersToConnect = 1;

  // A lobby reservation in progress.
  CAsyncOperation_ReserveServer *m_pServerReservationOperation = nullptr;
  void (*m_pServerReservationCallback)(IMatchAsyncOperation *pOperation, void *pContext) = nullptr;
  void *m_pServerReservationContext = nullptr;
  uint64_t m_nServerReservationCookie = 0;
  KeyValues *m_pKVGameSettings = nullptr; // owned copy
  double m_flReservationMsgSendTime = 0.0;
  int m_nReservationMsgRetryNumber = 0;
  ConnectAddressList m_ReservationAddresses;

  // The challenge reply.
  bool m_bPasswordTried = false;
  bool m_bWaitingForPassword = false; // resends pause while the question is open
  bool m_bGameDetailsMode = false;    // resends ask a lobby server for its details
  bool m_bConnectPending = false;     // a "connect" reply arrived, the connect packet is due
  bool m_bLobbyRequiresPassword = false;
  char m_szLobbyType[CL_LOBBY_TYPE_SIZE] = {};
  int m_nServerChallenge = 0;
  int m_nServerChallenge2 = 0;
  uint64_t m_uiLobbyID = 0;
  netadr_t m_ServerAddress;

  // What the server described.
  PackedEntity *m_pEntityBaselines[2][MAX_EDICTS] = {};
  CServerClassInfoList m_ServerClassInfo; // one record per class id, from the class list
  int m_nServerClasses = 0;               // as the server information announced, 1..512
  int m_nServerClassBits = 0;             // FloorLog2(classes) + 1
  CNetworkStringTableContainer *m_StringTableContainer = nullptr; // the engine's client container
  bool m_bRestrictServerCommands = true;
  bool m_bRestrictClientCommands = true;
  bool m_bServerInfoProcessed = false;

protected:
  // IClockDriftClient: the drift record reads and snaps this state's ticks.
  int GetClientTickCount() const override { return m_nClientTick; }
  void SetClientTickCount(int nTick) override { m_nClientTick = nTick; }
  int GetSimulatedTicks() const override;
  int GetOldestTick() const override { return m_nOldestTick; }
  void SetOldestTick(int nTick) override { m_nOldestTick = nTick; }
  float GetTickInterval() const override;
  bool IsPlayingBackDemo() const override;
  bool IsThreadedServerMode() const override;

  // Sends the reservation challenge request to every reservation address.
  void SendReservationRequests();
  // Writes the connect packet into buf.
  void WriteConnectPacket(bf_write &buf, int challengeNr, int authProtocol);
  // The connectionless replies (cl_connectionless.cpp).
  bool HandleChallengeReply(recvpacket_t *packet);
  void PrintServerInfoReply(recvpacket_t *packet);

private:
  void OpenPasswordPrompt();
  // Adds the remembered lobby server's address as "direct" while the memory
  // holds and names this lobby; what says so names the purpose.
  void AddRememberedLobbyAddress(ConnectAddressList &list, const char *pPurpose);
  // Ends a pending reservation: the operation takes the outcome and the
  // callback hears it.
  void FinishReservation(bool bSuccess, const netadr_t &from);
};
