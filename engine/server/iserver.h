// IServer: "the server" as the rest of the engine reaches it, whatever it
// serves (the game server sv, the relay). The base server implements it;
// the kinds of server override what differs. Main thread only.
//
// Client slots: GetClient(i) is slot i, player index i + 1, user-info
// table entry i. Slot records live as long as the server; a slot whose
// player left keeps its record for the next player.
#pragma once

#include "net/net.h"

#include "basis1/utlvector.h"

class IClient;
class CBaseClient;
class INetMessage;
class IRecipientFilter;
class SVC_ServerInfo;
class CLC_SplitPlayerConnect;
class CFrameSnapshot;
class bf_read;
class bf_write;
struct player_info_t;

// 0 dead (no map), 1 loading, 2 active, 3 paused.
enum server_state_t { ss_dead = 0, ss_loading, ss_active, ss_paused };

// A connect request's extra player records: the first is the connecting
// player's own settings, each further one a split-screen player.
using SplitPlayerList = CUtlVector<CLC_SplitPlayerConnect *>;

class IServer : public IConnectionlessPacketHandler {
public:
  ~IServer() override = default;

  // Connectionless packets (after the marker): challenges, connect and
  // reservation requests, pings; unknown types go to the master-server
  // object. False when the sender is over its rate limit.
  bool ProcessConnectionlessPacket(recvpacket_t *packet) override = 0;

  virtual int GetNumClients() const = 0;     // connected
  virtual int GetNumProxies() const = 0;     // connected relay clients
  virtual int GetNumFakeClients() const = 0; // connected bots
  virtual int GetMaxClients() const = 0;
  virtual IClient *GetClient(int index) = 0;
  virtual int GetClientCount() const = 0; // slot records
  virtual int GetUDPPort() const = 0;
  virtual float GetTime() const = 0; // tick count × tick interval
  virtual int GetTick() const = 0;
  virtual float GetTickInterval() const = 0;
  virtual float GetTimescale() const = 0;
  virtual const char *GetName() const = 0; // "hostname"
  virtual const char *GetMapName() const = 0;
  virtual int GetSpawnCount() const = 0;
  virtual int GetNumClasses() const = 0;
  virtual int GetClassBits() const = 0;
  // Sums of the human clients' average bytes per second in and out.
  virtual void GetNetStats(float &avgIn, float &avgOut) = 0;
  virtual int GetNumPlayers() = 0; // user-info entries of players that are not bots
  // The slot's player record; on failure false and a zeroed record.
  virtual bool GetPlayerInfo(int nClientIndex, player_info_t *pinfo) = 0;

  virtual bool IsActive() const = 0; // active or paused
  virtual bool IsLoading() const = 0;
  virtual bool IsDedicated() const = 0;
  virtual bool IsPaused() const = 0;
  virtual bool IsMultiplayer() const = 0;
  virtual bool IsPausable() const = 0;
  virtual bool IsGVTV() const = 0;
  virtual bool IsSecondRelay() const = 0;
  // "sv_password", or null when it is empty or "none".
  virtual const char *GetPassword() const = 0;

  virtual void SetPaused(bool paused) = 0;
  virtual void SetTimescale(float flTimescale) = 0;
  virtual void SetPassword(const char *password) = 0;

  virtual void BroadcastMessage(INetMessage &msg, IRecipientFilter &filter) = 0;
  virtual void BroadcastMessage(INetMessage &msg, bool onlyActive = false, bool reliable = false) = 0;
  virtual void DisconnectClient(IClient *client, const char *reason) = 0;
  virtual float GetCPUUsage() = 0;
  virtual void BroadcastPrintf(const char *fmt, ...) FMTFUNC(2, 3) = 0;
  virtual void SetMaxClients(int number) = 0; // clamped to 1..64

  // The temporary-entity events of the snapshots after `last` up to
  // `current` that the client does not ignore, at most nMaxEnts (255 at
  // most), as one temp-entities message appended to buf.
  virtual void WriteTempEntities(CBaseClient *client, CFrameSnapshot *current, CFrameSnapshot *last,
                                 bf_write &buf, int nMaxEnts) = 0;

  virtual void Init(bool isDedicated) = 0;
  virtual void Clear() = 0;
  virtual void Shutdown() = 0;
  // A bot in a free slot, already active; null when the server is full.
  virtual IClient *CreateFakeClient(const char *name) = 0;
  virtual void RemoveClientFromGame(CBaseClient *client) = 0;
  virtual void SendClientMessages(bool bSendSnapshots) = 0;
  virtual void FillServerInfo(SVC_ServerInfo &serverinfo) = 0;
  // Stores the slot's player record in the user-info table (or empties it).
  virtual void UserInfoChanged(int nClientIndex) = 0;

  // Sends "9" + reason to the address from the server socket.
  virtual void RejectConnection(const netadr_t &adr, const char *fmt, ...) FMTFUNC(3, 4) = 0;
  virtual bool CheckIPRestrictions(const netadr_t &adr, int nAuthProtocol) = 0;
  // Admission of a connect request; the new client, or null after a
  // rejection (or silence when the server is not active).
  virtual IClient *ConnectClient(const netadr_t &adr, int protocol, int challenge, int authProtocol,
                                 const char *name, const char *password, const char *hashedCDkey,
                                 int cdKeyLen, SplitPlayerList &splitPlayers, bool isClientLowViolence,
                                 int nCrossPlayPlatform) = 0;
  // The derived server's own client kind for a new slot record.
  virtual CBaseClient *CreateNewClient(int slot) = 0;
  virtual int GetChallengeNr(const netadr_t &adr) = 0;
  virtual int GetChallengeType(const netadr_t &adr) = 0;
  virtual bool CheckProtocol(const netadr_t &adr, int nProtocol) = 0;
  virtual bool CheckChallengeNr(const netadr_t &adr, int nChallengeValue) = 0;
  virtual bool CheckPassword(const netadr_t &adr, const char *password, const char *name) = 0;
  virtual void ReplyChallenge(const netadr_t &adr, bf_read &msg) = 0;
  virtual void ReplyServerChallenge(const netadr_t &adr) = 0;
  virtual void ReplyReservationRequest(const netadr_t &adr, bf_read &msg) = 0;
  virtual void CalculateCPUUsage() = 0;
  virtual bool ShouldUpdateMasterServer() = 0;
  virtual void UpdateMasterServerPlayers() = 0;
};
