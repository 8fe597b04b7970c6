// CBaseServer: what every server of the engine shares, whatever it serves:
// the client slots, state, tick bookkeeping, the sign-on buffer, the
// string-table container, the challenge table, lobby reservations, the
// server tags, the per-frame network work, and the connectionless protocol
// before a client has a channel (baseserver_oob.cpp) and its admission
// (baseserver_connect.cpp, baseserver_reserve.cpp).
//
// The game server (sv) and the relay derive from it. A server object lives
// as long as the engine; it owns one client record per slot from the slot's
// first use until Shutdown. Main thread only, except SV_GetInstanceBaseline.
//
// Time: challenges, the rate limiter and reservations read Engine_Time(),
// the engine's clock, which tests replace (Engine_SetClock).
#pragma once

#include "baseclient.h"
#include "iserver.h"

#include "basis1/bitbuf.h"
#include "basis1/netadr.h"
#include "basis1/utlstring.h"
#include "basis1/utlvector.h"

#include <cstdint>

class CClientFrame;
class CNetworkStringTableContainer;
class INetworkStringTable;
class ServerClass;
class KeyValues;

// One handed-out challenge: matched on the address without its port.
struct challenge_t {
  netadr_t adr;
  int challenge = 0;
  double time = 0.0; // Engine_Time() when handed out or refreshed
};

// Limits of the challenge table and of challenge numbers.
constexpr int MAX_CHALLENGES = 16384;         // more records than this: the oldest gives way
constexpr double CHALLENGE_LIFETIME = 3600.0; // seconds a challenge stays good
constexpr int CHALLENGE_RESERVE = 1024;       // records reserved at construction

// The connectionless type bytes the server answers or sends.
enum : unsigned char {
  A2A_PING_REQUEST = 'i',
  A2A_ACK = 'j',
  C2S_CHALLENGE_REQUEST = 'q',
  A2S_SERVER_CHALLENGE_REQUEST = 'W',
  C2S_VALIDATE_SESSION = '8',
  C2S_CONNECT_REQUEST = 'k',
  C2S_RESERVE_REQUEST = 'n',
  S2C_CHALLENGE_REPLY = 'A',
  S2A_SERVER_CHALLENGE_REPLY = 'A',
  S2C_CONNECT_REJECT = '9',
  S2C_CONNECTION = 'B',
  S2C_RESERVE_REPLY = 'p',
};

// Connect-request limits.
constexpr int MAX_PLAYER_NAME_REQUEST = 256; // name and password: 255 characters kept

// Reservation-request limits.
constexpr int MAX_RESERVATION_PAYLOAD = 1024; // enciphered bytes, a multiple of 8
constexpr int MAX_RESERVATION_SETTINGS = 600; // key-value bytes applied

class CBaseServer : public IServer {
public:
  CBaseServer();
  ~CBaseServer() override;
  CBaseServer(const CBaseServer &) = delete;
  CBaseServer &operator=(const CBaseServer &) = delete;

  // IServer
  bool ProcessConnectionlessPacket(recvpacket_t *packet) override;
  int GetNumClients() const override;
  int GetNumProxies() const override;
  int GetNumFakeClients() const override;
  int GetMaxClients() const override { return m_nMaxClients; }
  CBaseClient *GetClient(int index) override;
  int GetClientCount() const override { return m_Clients.Count(); }
  int GetUDPPort() const override;
  float GetTime() const override { return float(m_nTickCount) * m_flTickInterval; }
  int GetTick() const override { return m_nTickCount; }
  float GetTickInterval() const override { return m_flTickInterval; }
  float GetTimescale() const override { return m_flTimescale; }
  const char *GetName() const override;
  const char *GetMapName() const override { return m_szMapName; }
  int GetSpawnCount() const override { return m_nSpawnCount; }
  int GetNumClasses() const override { return m_nServerClasses; }
  int GetClassBits() const override { return m_nServerClassBits; }
  void GetNetStats(float &avgIn, float &avgOut) override;
  int GetNumPlayers() override;
  bool GetPlayerInfo(int nClientIndex, player_info_t *pinfo) override;
  bool IsActive() const override { return m_State >= ss_active; }
  bool IsLoading() const override { return m_State == ss_loading; }
  bool IsDedicated() const override { return m_bIsDedicated; }
  bool IsPaused() const override { return m_State == ss_paused; }
  bool IsMultiplayer() const override { return m_nMaxClients > 1; }
  bool IsPausable() const override { return false; }
  bool IsGVTV() const override { return false; }
  bool IsSecondRelay() const override { return false; }
  const char *GetPassword() const override;
  void SetPaused(bool paused) override;
  void SetTimescale(float flTimescale) override { m_flTimescale = flTimescale; }
  void SetPassword(const char *password) override;
  void BroadcastMessage(INetMessage &msg, IRecipientFilter &filter) override;
  void BroadcastMessage(INetMessage &msg, bool onlyActive = false, bool reliable = false) override;
  void DisconnectClient(IClient *client, const char *reason) override;
  float GetCPUUsage() override { return m_fCPUPercent; }
  void BroadcastPrintf(const char *fmt, ...) override FMTFUNC(2, 3);
  void SetMaxClients(int number) override;
  void WriteTempEntities(CBaseClient *client, CFrameSnapshot *current, CFrameSnapshot *last, bf_write &buf,
                         int nMaxEnts) override;
  void Init(bool isDedicated) override;
  void Clear() override;
  void Shutdown() override;
  IClient *CreateFakeClient(const char *name) override;
  void RemoveClientFromGame(CBaseClient *) override {}
  void SendClientMessages(bool bSendSnapshots) override;
  void FillServerInfo(SVC_ServerInfo &serverinfo) override;
  void UserInfoChanged(int nClientIndex) override;
  void RejectConnection(const netadr_t &adr, const char *fmt, ...) override FMTFUNC(3, 4);
  bool CheckIPRestrictions(const netadr_t &adr, int nAuthProtocol) override;
  IClient *ConnectClient(const netadr_t &adr, int protocol, int challenge, int authProtocol, const char *name,
                         const char *password, const char *hashedCDkey, int cdKeyLen,
                         SplitPlayerList &splitPlayers, bool isClientLowViolence,
                         int nCrossPlayPlatform) override;
  CBaseClient *CreateNewClient(int) override { return nullptr; }
  int GetChallengeNr(const netadr_t &adr) override;
  int GetChallengeType(const netadr_t &adr) override;
  bool CheckProtocol(const netadr_t &adr, int nProtocol) override;
  bool CheckChallengeNr(const netadr_t &adr, int nChallengeValue) override;
  bool CheckPassword(const netadr_t &adr, const char *password, const char *name) override;
  void ReplyChallenge(const netadr_t &adr, bf_read &msg) override;
  void ReplyServerChallenge(const netadr_t &adr) override;
  void ReplyReservationRequest(const netadr_t &adr, bf_read &msg) override;
  void CalculateCPUUsage() override;
  bool ShouldUpdateMasterServer() override { return true; }
  void UpdateMasterServerPlayers() override {}

  // One packet-entities message into buf: the entities of frame `to` as a
  // delta against frame `from`, or in full against the class baselines when
  // there is none (sv_ents_write.cpp).
  void WriteDeltaEntities(CBaseClient *client, CClientFrame *to, CClientFrame *from, bf_write &buf);
  // The per-frame network work: packets, time-outs, user settings, server
  // info, CPU use, master servers, tags, split-screen removals.
  virtual void RunFrame();
  // A slot for a new connection from adr: its own slot on a reconnect
  // (address and port), else the first free one, else a new record while
  // below the player limit; null when full. Bots' slots are never chosen.
  CBaseClient *GetFreeClient(const netadr_t &adr);
  int GetNextUserID();
  // A split-screen player record for the owner's split-screen slot nSlot,
  // with the settings of its connect message; null when refused or full.
  CBaseClient *CreateSplitScreenClient(int nSlot, CBaseClient *pOwner, CLC_SplitPlayerConnect *pSettings);
  void QueueSplitScreenRemoval(CBaseClient *pOwner, CBaseClient *pChild);
  void InactivateAllClients();
  void ReconnectClients();
  void CheckTimeouts();
  void UpdateMasterServer();
  INetworkStringTable *GetInstanceBaselineTable();
  INetworkStringTable *GetLightStyleTable();
  INetworkStringTable *GetUserInfoTable();
  CBaseClient *GetClientOwner(CBaseClient *pClient);
  float GetFinalTickTime() const;
  bool IsHiddenGame() const;
  bool ShouldHideFromMasters() const;
  bool IsSinglePlayer() const;
  int GetMaxHumanPlayers() const;
  const char *GetTags(bool bPublicOnly) const { return bPublicOnly ? m_PublicTags.Get() : m_AllTags.Get(); }
  void GetMasterServerPlayerCounts(int &nHumans, int &nMaxPlayers, int &nBots);
  int CountHumanPlayers() const;

  // Server tags kept in "sv_tags" (baseserver_tags.cpp).
  void UpdateGameTags();
  void AddTag(const char *pszTag, const char *pszValue = nullptr);
  void RemoveTag(const char *pszTag, bool bPrefix);
  void NormaliseTags();
  void RebuildTagStrings();
  void AddToTagStrings(const char *pszTag);

  // Lobby reservations (baseserver_reserve.cpp).
  void SetReservationCookie(uint64_t cookie, const char *pszReasonFormat, ...) FMTFUNC(3, 4);
  uint64_t GetReservationCookie() const { return m_nReservationCookie; }
  void SendPendingReservationReply();
  void CheckReservationTimeout();
  // The game server re-evaluates hibernation and its reservation.
  virtual void UpdateHibernationState() {}

  server_state_t GetState() const { return m_State; }

  // Fields, as the engine's other server code reads them.
  server_state_t m_State = ss_dead;
  int m_Socket = NS_SERVER;
  int m_nTickCount = 0;
  char m_szMapName[64] = {};
  char m_szSkyName[64] = {};
  char m_szPassword[32] = {};
  uint32_t m_nMapCRC = 0;
  uint32_t m_nClientLibCRC = 0;
  uint32_t m_nStringTableCRC = 0;
  CNetworkStringTableContainer *m_pStringTables = nullptr; // owned
  INetworkStringTable *m_pInstanceBaselineTable = nullptr;
  INetworkStringTable *m_pLightStyleTable = nullptr;
  INetworkStringTable *m_pUserInfoTable = nullptr;
  bf_write m_Signon;
  CUtlVector<unsigned char> m_SignonData;
  int m_nServerClasses = 0;
  int m_nServerClassBits = 0;
  int m_nUserID = 0;
  int m_nMaxClients = 0;
  int m_nSpawnCount = 0;
  float m_flTickInterval = 0.03f;
  float m_flTimescale = 1.0f;
  CUtlVector<CBaseClient *> m_Clients; // owned; index = slot
  bool m_bIsDedicated = false;
  bool m_bDedicatedWithXlsp = false;
  CUtlVector<challenge_t> m_ServerQueryChallenges;
  float m_fCPUPercent = 0.0f;
  float m_fStartTime = 0.0f;
  float m_fLastCPUCheckTime = 0.0f;
  bool m_bMasterServerRulesDirty = true;
  struct SplitDisconnect_t {
    CBaseClient *m_pUser;
    CBaseClient *m_pSplit;
  };
  CUtlVector<SplitDisconnect_t> m_PendingSplitScreenRemovals;
  uint64_t m_nReservationCookie = 0;
  double m_flReservationExpiryTime = -1.0; // 0 or -1: none
  double m_flTimeLastClientLeft = -1.0;    // -1: not empty
  int m_nReservedSlots = 0;                // 0: no limit
  CUtlString m_PublicTags;
  CUtlString m_AllTags;
  bool m_bReservationReplyPending = false;
  bool m_bReservationReplyResult = false;
  netadr_t m_ReservationReplyAddress;

protected:
  // Reads a connect request after its type byte, applies the platform and
  // reservation gate, and runs ConnectClient.
  void ProcessConnectRequest(const netadr_t &adr, bf_read &msg);
  // A reconnect's old player leaves without a disconnect message.
  void ResetReconnectingClient(CBaseClient *pClient);
  void SendReservationReply(const netadr_t &adr, bool bGranted);
};

// True when the game server sv is running with more than one slot and
// exactly one connected client is not a bot.
bool HasSingleHumanClient();

// A server class's instance baseline (baseserver_baselines.cpp): its data
// and length, false when the table holds none. Safe from any thread.
bool SV_GetInstanceBaseline(ServerClass *pClass, void const **pData, int *pDatalen);
// The lock around the classes' instance-baseline indices and their table.
class CThreadFastMutex;
CThreadFastMutex &SV_InstanceBaselineMutex();
