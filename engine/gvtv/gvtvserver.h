// CGVTVServer: the broadcast relay. It is a server of its own on the relay
// socket (slot 2) that answers queries and connect requests like any server
// but simulates nothing: it stores the game's frames (entity state plus the
// messages of each tick) and replays them to spectators a delay behind.
//
// As master, the game server of this process starts it at every spawn with
// the "QuarnTV" fake player: every message sent to that player lands in the
// collect frame, every snapshot built for it becomes a stored frame, and the
// server library's director picks the tick on air.
//
// One relay per process at most (g_pRelayServer, created when first needed,
// deleted at engine shutdown). Main thread only.
#pragma once

#include "gvtvclientstate.h"
#include "igameevents.h"
#include "igvtv.h"
#include "server/baseserver.h"

#include "basis1/bitbuf.h"
#include "basis1/netadr.h"
#include "basis1/utlvector.h"
#include "client/clientframe.h"
#include "client/demo.h"
#include "mathlib/vector.h"
#include "networktables/networkstringtablecontainer.h"

#include <cstdint>
#include <memory>

class CGameClient;
class INetMessage;
class CGVTVDemoRecorder;
class INetChannel;

// The message buffers of a relay frame.
enum {
  GVTV_BUF_UNUSED = 0,
  GVTV_BUF_RELIABLE = 1,
  GVTV_BUF_UNRELIABLE = 2,
  GVTV_BUF_VOICE = 3,
  GVTV_BUF_SOUNDS = 4,
  GVTV_BUF_TEMPENTS = 5,
  GVTV_BUF_COUNT = 6,
};

constexpr int GVTV_COLLECT_BUFFER_SIZE = 96000; // bytes of each collect buffer
constexpr int GVTV_MAX_CLIENTS = 64;
constexpr float GVTV_KEEP_SECONDS = 16.0f;    // stored frames kept behind the one on air
constexpr float GVTV_STATS_INTERVAL = 8.0f;   // seconds between tree statistics
constexpr int GVTV_EVENT_BUFFER_SIZE = 1024;  // bytes of a serialized event

// One tick of the broadcast. Relay frames are created one by one, so the
// frame list deletes them rather than returning them to its pool.
class CGVTVFrame : public CClientFrame {
public:
  CGVTVFrame() = default;
  ~CGVTVFrame() override { FreeBuffers(); }
  bool IsPoolAllocated() override { return false; }

  // The collect frame: every buffer owns GVTV_COLLECT_BUFFER_SIZE bytes.
  void AllocBuffers();
  void FreeBuffers();
  // Stored frames: the reliable bits as they are, every other kind packed
  // into one unreliable block (voice only with "tv_relayvoice"), each in
  // storage of exactly the needed size rounded to 4 bytes.
  void CopyGVTVData(const CGVTVFrame &from);
  // Empties every writer, keeping its storage.
  void ResetBuffers();

  bf_write m_Messages[GVTV_BUF_COUNT];
  std::unique_ptr<uint8_t[]> m_Storage[GVTV_BUF_COUNT];
};

// Entity delta bits encoded for the frame on air against some older tick,
// so that spectators acknowledging the same old tick share one encoding.
// Each entity index has one block of "tv_deltacache" KiB holding a chain of
// entries {delta tick, bit count, bits}; an entry that does not fit is not
// cached.
class CDeltaEntityCache {
public:
  CDeltaEntityCache() = default;
  ~CDeltaEntityCache() { Flush(); }
  CDeltaEntityCache(const CDeltaEntityCache &) = delete;
  CDeltaEntityCache &operator=(const CDeltaEntityCache &) = delete;

  void SetTick(int nTick, int nMaxEntities);
  void Flush();
  // Bit count (0: the entity did not change) and the bits of a cached
  // entry; -1 and null when there is none.
  int FindDeltaBits(int nEntityIndex, int nDeltaTick, const uint8_t *&pBits) const;
  void AddDeltaBits(int nEntityIndex, int nDeltaTick, int nBits, bf_read *pReader);

  int GetTick() const { return m_nTick; }
  int GetMaxEntities() const { return m_nMaxEntities; }

private:
  struct Entry_t {
    Entry_t *pNext;
    int nDeltaTick;
    int nBits;
    uint8_t *Data() { return reinterpret_cast<uint8_t *>(this + 1); }
  };
  // An entry's bits padded so that the next entry stays aligned.
  static int EntryDataBytes(int nBits) {
    constexpr int kAlign = int(alignof(Entry_t)) > 4 ? int(alignof(Entry_t)) : 4;
    return ((nBits + 7) / 8 + kAlign - 1) / kAlign * kAlign;
  }
  static constexpr int kMaxEntities = 2048;

  int m_nTick = 0;
  int m_nMaxEntities = 0;
  int m_nCacheSize = 0;
  Entry_t *m_Cache[kMaxEntities] = {};
};

class CGVTVServer : public IGameEventListener2,
                    public CBaseServer,
                    public CClientFrameManager,
                    public IGVTVServer,
                    public IDemoPlayer {
public:
  CGVTVServer();
  ~CGVTVServer() override;

  // IGameEventListener2: the game server's events go out with the frames.
  void FireGameEvent(IGameEvent *event) override;
  int GetEventDebugID() override { return m_nListenerDebugID; }

  // IGVTVServer
  IServer *GetBaseServer() override { return this; }
  IGVTVDirector *GetDirector() override { return m_pDirector; }
  int GetGVTVSlot() override { return m_nPlayerSlot; }
  float GetOnlineTime() override;
  void GetLocalStats(int &proxies, int &slots, int &clients) override;
  void GetGlobalStats(int &proxies, int &slots, int &clients) override;
  const netadr_t *GetRelayAddress() override;
  bool IsMasterProxy() override { return m_pMasterClient != nullptr; }
  bool IsDemoPlayback() override { return false; }
  void BroadcastEvent(IGameEvent *event) override;

  // CBaseServer
  const char *GetName() const override;
  bool IsMultiplayer() const override { return true; }
  bool IsGVTV() const override { return true; }
  const char *GetPassword() const override;
  void SetMaxClients(int number) override;
  void Init(bool isDedicated) override;
  void Clear() override;
  void Shutdown() override;
  void FillServerInfo(SVC_ServerInfo &serverinfo) override;
  void UserInfoChanged(int) override {}
  bool ShouldUpdateMasterServer() override { return true; }
  // Spectators and relays (gvtvclient.cpp): a record per slot, the connect
  // request's password kept for the checks of its first settings, and one
  // packet per client when it is due.
  CBaseClient *CreateNewClient(int nSlot) override;
  IClient *ConnectClient(const netadr_t &adr, int protocol, int challenge, int authProtocol, const char *name,
                         const char *password, const char *hashedCDkey, int cdKeyLen,
                         SplitPlayerList &splitPlayers, bool isClientLowViolence,
                         int nCrossPlayPlatform) override;
  void SendClientMessages(bool bSendSnapshots) override;
  // Sends a new spectator to the emptiest downstream relay, or refuses it
  // when it must go to one and there is none; true when it was handled.
  bool DispatchToRelay(CBaseClient *pSpectator);
  // The "tv_title" event to one client, or to every active spectator.
  void BroadcastLocalTitle(CBaseClient *pClient = nullptr);
  // A chat line to the spawned spectators of one chat group that take chat;
  // it stays on this relay.
  void BroadcastLocalChat(const char *pText, const char *pGroup);

  // Starts the broadcast of the game server with its "QuarnTV" player.
  void StartMaster(CGameClient *pClient);
  // The master client's level change: frames and recording stop, spectators
  // sign on again.
  void Changelevel();
  void RunFrame() override;
  void UpdateTick();
  // A snapshot frame built for the master client becomes a stored frame
  // with the messages collected during its tick.
  void AddNewFrame(CClientFrame *pClientFrame);
  bool SendNetMsg(INetMessage &msg, bool bForceReliable = false, bool bVoice = false);
  bf_write *GetBuffer(int nBuffer);
  void InstallStringTables();
  void RestoreTick(int nTick);
  void EntityPVSCheck(CClientFrame *pFrame);
  void UpdateStats();
  void GetRelayStats(int &proxies, int &slots, int &clients);
  void BroadcastEventLocal(IGameEvent *event, bool bReliable);
  // The stored frame of exactly that tick, cached for the current relay
  // frame while "tv_deltacache" is not 0.
  CClientFrame *GetDeltaFrame(int nTick);
  void ClearFrameCache() { m_FrameCache.RemoveAll(); }
  int GetFrameCacheCount() const { return m_FrameCache.Count(); }

  CDeltaEntityCache &DeltaCache() { return m_DeltaCache; }
  CGVTVDemoRecorder &Recorder() { return *m_pDemoRecorder; }
  CGVTVFrame &CollectFrame() { return m_CollectFrame; }
  CGVTVClientState &ClientState() { return m_ClientState; }

  // The relay role: "tv_relay" connects the client state to an upstream;
  // accepting the upstream's server information starts the relay, which
  // leaves its sign-on phase at the spawn state and goes active with the
  // first frame.
  void ConnectRelay(const char *pAddress);
  void StartRelay();
  // Without a client library the relay decodes with receive tables made
  // from the server library's tables.
  void BuildOwnRecvTables();
  void SignonComplete();
  // Each server class's instance-baseline entry in the relay's tables.
  void UpdateInstanceBaselines();
  // The base sums plus, while fully signed on, the upstream channel's.
  void GetNetStats(float &avgIn, float &avgOut) override;
  CClientFrame *GetCurrentFrame() const { return m_pCurrentFrame; }
  int GetFirstTick() const { return m_nFirstTick; }
  int GetLastTick() const { return m_nLastTick; }
  bool IsMasterOnly() const { return m_bMasterOnly; }
  int GetViewEntity() const { return m_nViewEntity; }
  float GetFPS() const { return m_flFPS; }
  CBaseServer *GetGameServer() const { return m_pGameServer; }
  CGameClient *GetMasterClient() const { return m_pMasterClient; }

  // Fields in declared order.
  int m_nListenerDebugID = EVENT_DEBUG_ID_INIT;
  CGameClient *m_pMasterClient = nullptr;
  std::unique_ptr<CGVTVDemoRecorder> m_pDemoRecorder;
  CBaseServer *m_pGameServer = nullptr;
  IGVTVDirector *m_pDirector = nullptr;
  int m_nFirstTick = -1;
  int m_nLastTick = 0;
  CClientFrame *m_pCurrentFrame = nullptr;
  int m_nViewEntity = 0;
  int m_nPlayerSlot = 0;
  CGVTVFrame m_CollectFrame;
  bool m_bSignonPhase = false;
  float m_flStartTime = 0.0f;
  float m_flFPS = 0.0f;
  int m_nGameServerMaxClients = 0;
  float m_flNextStatsTime = 0.0f;
  Vector m_vPVSOrigin{0.0f, 0.0f, 0.0f};
  bool m_bMasterOnly = false;
  netadr_t m_RootAddress;
  int m_nGlobalSlots = 0;
  int m_nGlobalClients = 0;
  int m_nGlobalProxies = 0;
  CNetworkStringTableContainer m_StringTables;
  CDeltaEntityCache m_DeltaCache;
  CGVTVClientState m_ClientState;
  std::unique_ptr<CGVTVRecvTables> m_pRecvTables; // a relay's own, when it has no client library

  // IDemoPlayer (gvtv_demoplayer.cpp): "editdemo" loads a whole recorded
  // demo into the relay at once, as if an upstream had sent it; the frames
  // stay stored for editing. Nothing is played back over time.
  CDemoFile *GetDemoFile() override { return &m_DemoFile; }
  int GetPlaybackStartTick() override { return m_nStartTick; }
  int GetPlaybackTick() override;
  int GetTotalTicks() override { return m_DemoFile.m_DemoHeader.playback_ticks; }
  bool StartPlayback(const char *pFilename, bool bAsTimeDemo) override;
  bool IsPlayingBack() override { return m_bPlayingBack; }
  bool IsPlaybackPaused() override { return m_bPlaybackPaused; }
  bool IsPlayingTimeDemo() override { return false; }
  bool IsSkipping() override { return false; }
  bool CanSkipBackwards() override { return true; }
  void SetPlaybackTimeScale(float timescale) override { m_flPlaybackRateModifier = timescale; }
  float GetPlaybackTimeScale() override { return m_flPlaybackRateModifier; }
  void PausePlayback(float) override {}
  void SkipToTick(int, bool, bool) override {}
  void ResumePlayback() override {}
  void StopPlayback() override {}
  void InterpolateViewpoint() override {}
  recvpacket_t *ReadPacket() override { return nullptr; }
  void ResetDemoInterpolation() override {}
  const democmdinfo_t &GetLastCmdInfo() const { return m_LastCmdInfo; }

  CDemoFile m_DemoFile;
  democmdinfo_t m_LastCmdInfo{};
  bool m_bPlayingBack = false;
  bool m_bPlaybackPaused = false;
  float m_flPlaybackRateModifier = 1.0f;
  int m_nStartTick = 0;

private:
  // Reads every record of the open demo into the demo channel; false when
  // a record is damaged.
  bool ReadDemoRecords(INetChannel *pChannel);

  struct CFrameCacheEntry_s {
    CClientFrame *pFrame;
    int nTick;
  };
  CUtlVector<CFrameCacheEntry_s> m_FrameCache;
  netadr_t m_LocalAddress; // answer of GetRelayAddress on a master
};

extern CGVTVServer *g_pRelayServer;
