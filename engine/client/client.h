// CClientState: the local client's end of the connection for one split-
// screen slot. On top of the connection (CBaseClientState) and its received
// entity frames (CClientFrameManager) it keeps what the running game needs
// on the client side: the precache tables mirrored from the server's string
// tables, the client clock, view angles and area visibility, entity messages
// waiting for their entity, the user's customization files and the sign-on
// steps that load a level's resources.
//
// One object per split-screen slot; slot 0's owns the network connection and
// receives every entity update (cl_ents_parse.h). Files: cl_state.cpp (life,
// sign-on states), cl_state_precache.cpp (string tables and precache),
// cl_state_services.cpp (clock, messages to the server, customization files,
// entity messages), cl_state_signon.cpp (resources, consistency, file
// hashes). Main thread only.
#pragma once

#include "client/baseclientstate.h"
#include "client/clientframe.h"
#include "player_info.h"
#include "server/precache.h"

#include "basis1/utlvector.h"
#include "mathlib/qangle.h"

#include <cstdint>

class CEntityReadInfo;
class CPureServerWhitelist;
class INetworkStringTable;
class KeyValues;
class SVC_EntityMessage;

constexpr int MAX_CUSTOMIZATION_FILE_BYTES = 524288; // larger files are not cached
constexpr int MAX_AREA_STATE_BYTES = 32;
constexpr int MAX_AREA_PORTAL_STATE_BYTES = 24;
constexpr int MAX_PLATFORM_FRIEND_NAME = 32;
constexpr int MAX_QUEUED_ENTITY_MESSAGE_BYTES = 255;

struct CustomFile_t {
  uint32_t crc = 0;   // 0: the slot is empty
  uint32_t reqID = 0; // the file request under way for it
};

// An entity message whose entity did not exist yet when it arrived.
struct CQueuedEntityMessage {
  int m_nEntityIndex = 0;
  int m_nClassID = 0;
  int m_nBits = 0;
  unsigned char m_Data[MAX_QUEUED_ENTITY_MESSAGE_BYTES] = {};
};

struct AddAngle {
  float total;
  float starttime;
};

class CClientState : public CBaseClientState, public CClientFrameManager {
public:
  CClientState();
  ~CClientState() override;

  // Connection life.
  void Clear() override;
  void FullConnect(const netadr_t &adr) override;
  bool SetSignonState(int state, int count, NET_SignonState *msg) override;
  void RunFrame() override;

  // String tables: binds the nine tables the client keeps for itself and
  // installs their change callbacks; any other goes to the client library.
  bool HookStringTable(const char *pTableName) override;
  void InstallTableCallbacks(const char *pTableName) override;

  // Packet entities (cl_ents_parse.cpp).
  void ParsePacketEntities(CEntityReadInfo &u) override;
  void ReadDeletions(CEntityReadInfo &u);
  // The packet-entities message: the connection's sign-on side, then the
  // update applied to the client library's entities.
  bool ProcessPacketEntities(SVC_PacketEntities *msg) override;

  // The server's tick and description, on top of the connection's handling.
  bool ProcessTick(NET_Tick *msg) override;
  bool ProcessServerInfo(SVC_ServerInfo *msg) override;
  // The class list; a local server's classes are taken from its library
  // directly. Then the decoders and the local backdoor's copy lists.
  bool ProcessClassInfo(SVC_ClassInfo *msg) override;
  // The channel: packet bracket, closing, file requests; the disconnect
  // that tears the game down (cl_state_channel.cpp).
  void PacketStart(int incoming_sequence, int outgoing_acknowledged) override;
  void PacketEnd() override;
  void ConnectionClosing(const char *reason) override;
  void ConnectionCrashed(const char *reason) override;
  void FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) override;
  void Disconnect(bool bShowMainMenu) override;

  // The game messages (cl_gamemessages.cpp, cl_tempents.cpp).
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

  // Precache. A missing table or an index outside it answers null, -1 or
  // "" and changes nothing.
  int LookupModelIndex(const char *pName);
  int LookupSoundIndex(const char *pName);
  model_t *GetModel(int index);
  void StoreModelItem(int index);
  CSfxTable *GetSound(int index);
  void StoreSoundItem(int index);
  const char *GetSoundEntryName(int index);
  void StoreGenericItem(int index);
  void StoreDecalItem(int index);
  void ResetSoundItems();
  void PrintPrecacheReport(const char *pTableName);

  // Clock.
  float GetTime() const;
  float GetFrameTime() const;
  // The game counts as paused: by the server, before the host runs, while
  // a single-player game's video resources are away, during paused demo
  // playback, or when the engine UI asks.
  bool IsPaused() const;

  // Messages to the server.
  void SendClientInfoMessage();
  void SendLoadingProgress(int nProgress);
  void ReportFileHashes();
  void SendKeyValuesCommand(KeyValues *pCommand);

  // Customization files.
  void CacheOwnCustomizationFiles();
  void RequestMissingCustomizationFile(uint32_t crc);

  // Entity messages waiting for their entity.
  void QueueEntityMessage(const SVC_EntityMessage &msg);
  void DeliverPendingEntityMessages(int nEntityIndex);
  void DropPendingEntityMessages(int nEntityIndex);
  int CountPendingEntityMessages() const { return m_PendingEntityMessages.Count(); }

  void StoreFriendInfo(int nFriendId, const char *pName);
  void UpdateAreaVisibility();

  // Sign-on resources (cl_state_signon.cpp).
  void CheckUpdatingPlexoResources();
  void FinishSignonState_New();
  void ConsistencyCheck(bool bForce);

  float m_flTickMessageTime = -1.0f; // server tick of the last tick message, in seconds
  bool m_bSimulating = false;
  int m_nPrevClientTick = 0;
  float m_flTickFraction = 0.0f;
  float m_flClientFrameTime = 0.0f;
  int m_nLastSentCommand = 0; // -1 after connecting
  int m_nUnsentCommands = 0;
  int m_nPredictedAck = 0;     // acknowledgement already handed to prediction
  int m_nPredictedAckTick = 0; // server tick it was taken at
  int m_nServerAckedCommand = 0;
  int m_nLastAckedCommand = 0;      // the channel's outgoing acknowledgement of the packet being read
  int m_nReliableSoundSequence = 0; // numbers reliable sounds, wrapping after 1023
  int m_nLastProgressSent = 0;
  bool m_bRelayServer = false;
  // The server's checksums of its client library (-1: not compared) and its
  // map; 0 when it sent none.
  uint32_t m_nServerClientLibCRC = 0;
  uint32_t m_nServerMapCRC = 0;
  unsigned char m_AreaVisibility[MAX_AREA_STATE_BYTES] = {};
  unsigned char m_AreaPortalState[MAX_AREA_PORTAL_STATE_BYTES] = {};
  bool m_bAreaStateValid = false;
  QAngle m_LocalViewAngles;
  CUtlVector<AddAngle> m_AngleAdditions;
  float m_flAngleAdditionSum = 0.0f;
  float m_flPrevAngleAdditionSum = 0.0f;
  CustomFile_t m_CustomizationFiles[MAX_CUSTOM_FILES];
  int m_nPlatformFriendId = 0;
  char m_PlatformFriendName[MAX_PLATFORM_FRIEND_NAME] = {};
  int m_nStartDemoIndex = -1;

  // The precache tables and the others the client keeps.
  INetworkStringTable *m_pModelTable = nullptr;
  INetworkStringTable *m_pGenericTable = nullptr;
  INetworkStringTable *m_pSoundTable = nullptr;
  INetworkStringTable *m_pDecalTable = nullptr;
  INetworkStringTable *m_pInstanceBaselineTable = nullptr;
  INetworkStringTable *m_pLightStyleTable = nullptr;
  INetworkStringTable *m_pUserInfoTable = nullptr;
  INetworkStringTable *m_pServerStartupTable = nullptr;
  INetworkStringTable *m_pDownloadableFileTable = nullptr;
  CPrecacheItem m_ModelItems[MAX_MODELS];
  CPrecacheItem m_GenericItems[MAX_GENERIC];
  CPrecacheItem m_SoundItems[MAX_SOUNDS];
  CPrecacheItem m_DecalItems[MAX_BASE_DECALS];

  // The wait for the level's resources and downloads.
  bool m_bWaitingForResources = false;
  bool m_bResourceProgressShown = false;
  bool m_bWaitingForDownloads = false;
  bool m_bCheckFileCRCs = false;
  float m_flLastFileCRCCheck = 0.0f;
  CPureServerWhitelist *m_pFileWhitelist = nullptr; // owned
  // The local game server's area record when it runs in this process.
  const unsigned char *m_pLocalAreaVisibility = nullptr;
  bool m_bSignonFinished = false;

  // The local player may pause the server (single-player and listen games).
  bool m_bPausePermission = true;

private:
  CUtlVector<CQueuedEntityMessage> m_PendingEntityMessages;
};

// The client state of a split-screen slot (-1: the calling thread's active
// slot). Only slot 0 exists until split screen is built, so every slot
// answers it.
CClientState &GetLocalClient(int nSlot = -1);
// The client state of slot 0, which owns the connection.
CClientState &GetBaseLocalClient();

// The interpolation time the client asks for: the larger of "cl_interp" and
// "cl_interp_ratio" / "cl_updaterate" (0.1 when either is missing).
float ComputeInterpolationAmount();
