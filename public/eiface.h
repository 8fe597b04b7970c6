// IVEngineServer: what the server library reaches of the engine, served by
// the engine under "VEngineServer022" (precache, visibility, players,
// edicts, sounds, sentences, commands, messages, areas, save data and
// engine states). The slot order is the contract with the server library:
// no base class, no destructor slot; never reorder or insert. Every
// operation runs on the thread that runs the server frame.
#pragma once

#include "basis0/platform.h"
#include "basis1/bitvec.h"
#include "basis1/utlvector.h"
#include "basehandle.h"
#include "iservernetworkable.h"
#include "mathlib/vector.h"

#include <cstddef>
#include <cstdint>

class KeyValues;
class INetChannelInfo;
class IRecipientFilter;
class bf_write;
class ServerClass;
class SendTable;
class ICollideable;
class ISpatialPartition;
class IScratchPad3D;
class CCheckTransmitInfo;
class CSharedEdictChangeInfo;
class IChangeInfoAccessor;
class ISPSharedMemory;
class CGamestatsData;
class CPlexoID;
class VPlane;
struct edict_t;
struct model_t;
struct player_info_t;
struct client_textmessage_t;
struct con_nprint_t;

#define INTERFACEVERSION_VENGINESERVER "VEngineServer022"

// The largest user-message body the engine sends, and the largest entity
// message.
constexpr int MAX_USER_MSG_DATA = 511;
constexpr int MAX_ENTITY_MSG_DATA = 255;

// One bit per player slot (bit i: slot i, player index i + 1).
struct CPlayerBitVec {
  uint32_t m_Words[2] = {0, 0};
  bool IsBitSet(int nSlot) const { return (m_Words[nSlot >> 5] >> (nSlot & 31)) & 1u; }
  void Set(int nSlot) { m_Words[nSlot >> 5] |= 1u << (nSlot & 31); }
  void Clear(int nSlot) { m_Words[nSlot >> 5] &= ~(1u << (nSlot & 31)); }
  void Set(int nSlot, bool bOn) { bOn ? Set(nSlot) : Clear(nSlot); }
  bool operator==(const CPlayerBitVec &o) const = default;
};

// Where an entity lies, kept by the server library per networked entity and
// filled by BuildEntityClusterList: up to 4 clusters inline
// (MAX_FAST_ENT_CLUSTERS, with the networkable's record), up to 64 in an
// engine block; a count of -1 means the entity counts as everywhere.
constexpr int MAX_ENT_CLUSTERS = 64;
struct EntityClusterInfo {
  int16_t m_nHeadNode = 0;
  int16_t m_nClusterCount = 0;
  uint16_t *m_pClusters = nullptr;
  int16_t m_nAreaNum = 0;
  int16_t m_nAreaNum2 = 0;
  Vector m_vCenter{0, 0, 0};
  uint16_t m_pClustersInline[MAX_FAST_ENT_CLUSTERS] = {};
};

// One visibility cluster's box (GetAllClusterBounds).
struct ClusterBounds_t {
  Vector mins;
  Vector maxs;
};

using QueryCvarCookie_t = int;

class IVEngineServer {
public:
  // --- Map change, precache, visibility (slots 0-15) ---
  virtual void Changelevel(const char *pMapName, const char *pLandmark) = 0;
  virtual bool IsMapValid(const char *pFileName) = 0;
  virtual bool IsDedicatedServer() = 0;
  virtual bool IsInEditMode() = 0;
  virtual KeyValues *GetLaunchOptions() = 0;
  virtual int PrecacheModel(const char *pName, bool bPreload = false) = 0;
  virtual int PrecacheSentenceFile(const char *pName, bool bPreload = false) = 0;
  virtual int PrecacheDecal(const char *pName, bool bPreload = false) = 0;
  virtual int PrecacheGeneric(const char *pName, bool bPreload = false) = 0;
  virtual bool IsModelPrecached(const char *pName) const = 0;
  virtual bool IsDecalPrecached(const char *pName) const = 0;
  virtual bool IsGenericPrecached(const char *pName) const = 0;
  virtual int GetClusterForOrigin(const Vector &origin) = 0;
  virtual int GetPVSForOrigin(int cluster, int nBufferLength, unsigned char *pBuffer) = 0;
  virtual bool CheckOriginInPVS(const Vector &origin, const unsigned char *pPVS, int nPVSLength) = 0;
  virtual bool CheckBoxInPVS(const Vector &mins, const Vector &maxs, const unsigned char *pPVS,
                             int nPVSLength) = 0;

  // --- Players, edicts, entity and save memory (slots 16-27) ---
  virtual int GetPlayerUserId(const edict_t *pEdict) = 0;
  virtual const char *GetPlayerNetworkIDString(const edict_t *pEdict) = 0;
  virtual bool IsUserIDInUse(int userID) = 0;
  virtual int GetLoadingProgressForUserID(int userID) = 0;
  virtual int GetEntityCount() = 0;
  virtual INetChannelInfo *GetPlayerNetInfo(int playerIndex) = 0;
  virtual edict_t *CreateEdict(int iForceEdictIndex = -1) = 0;
  virtual void RemoveEdict(edict_t *pEdict) = 0;
  virtual void *PvAllocEntPrivateData(size_t nBytes) = 0;
  virtual void FreeEntPrivateData(void *pBlock) = 0;
  virtual void *SaveAllocMemory(size_t nCount, size_t nSize) = 0;
  virtual void SaveFreeMemory(void *pBlock) = 0;

  // --- Sounds and sentences (slots 28-36) ---
  virtual void EmitAmbientSound(int entIndex, const Vector &origin, const char *pSample, float flVolume,
                                int soundLevel, int fFlags, int pitch, float flSoundTime) = 0;
  virtual void FadeClientVolume(const edict_t *pEdict, float flFadePercent, float flFadeOutSeconds,
                                float flHoldTime, float flFadeInSeconds) = 0;
  virtual int SentenceGroupPick(int groupIndex, char *pName, int nNameLength) = 0;
  virtual int SentenceGroupPickSequential(int groupIndex, char *pName, int nNameLength, int sentenceIndex,
                                          int reset) = 0;
  virtual int SentenceIndexFromName(const char *pSentenceName) = 0;
  virtual const char *SentenceNameFromIndex(int sentenceIndex) = 0;
  virtual int SentenceGroupIndexFromName(const char *pGroupName) = 0;
  virtual const char *SentenceGroupNameFromIndex(int groupIndex) = 0;
  virtual float SentenceLength(int sentenceIndex) = 0;

  // --- Commands, light styles, decals, messages, console (slots 37-48) ---
  virtual void ServerCommand(const char *pCommand) = 0;
  virtual void ServerExecute() = 0;
  virtual void ClientCommand(edict_t *pEdict, const char *pFormat, ...) __attribute__((format(printf, 3, 4))) = 0;
  virtual void LightStyle(int style, const char *pPattern) = 0;
  virtual void StaticDecal(const Vector &origin, int decalIndex, int entityIndex, int modelIndex,
                           bool bLowPriority) = 0;
  virtual void Message_DetermineMulticastRecipients(bool bUsePAS, const Vector &origin,
                                                    CPlayerBitVec &playerBits) = 0;
  virtual bf_write *EntityMessageBegin(int entIndex, ServerClass *pClass, bool bReliable) = 0;
  virtual bf_write *UserMessageBegin(IRecipientFilter *pFilter, int msgType, const char *pName) = 0;
  virtual void MessageEnd() = 0;
  virtual void ClientPrintf(edict_t *pEdict, const char *pText) = 0;
  virtual void Con_NPrintf(int pos, const char *pFormat, ...) __attribute__((format(printf, 3, 4))) = 0;
  virtual void Con_NXPrintf(const con_nprint_t *pInfo, const char *pFormat, ...)
      __attribute__((format(printf, 3, 4))) = 0;

  // --- Views, files, string tables, bots, client settings (slots 49-57) ---
  virtual void SetView(const edict_t *pClient, const edict_t *pViewEntity) = 0;
  virtual void CrosshairAngle(const edict_t *pClient, float pitch, float yaw) = 0;
  virtual void GetGameDir(char *pBuffer, int nLength) = 0;
  virtual int CompareFileTime(const char *pFileName1, const char *pFileName2, int *pCompare) = 0;
  virtual bool LockNetworkStringTables(bool bLock) = 0;
  virtual edict_t *CreateFakeClient(const char *pName) = 0;
  virtual const char *GetClientConVarValue(int clientIndex, const char *pName) = 0;
  virtual const char *ParseFile(const char *pData, char *pToken, int nMaxLength) = 0;
  virtual bool CopyLocalFile(const char *pSource, const char *pDestination) = 0;

  // --- Transmission visibility, portals, temporary entities, areas (58-66) ---
  virtual void ResetPVS(unsigned char *pPVS, int nPVSSize) = 0;
  virtual void AddOriginToPVS(const Vector &origin) = 0;
  virtual void SetAreaPortalState(int portalNumber, int isOpen) = 0;
  virtual void PlaybackTempEntity(IRecipientFilter &filter, float flDelay, const void *pSender,
                                  const SendTable *pTable, int classID) = 0;
  virtual bool CheckHeadnodeVisible(int nodeNum, const unsigned char *pPVS, int nPVSLength) = 0;
  virtual bool CheckAreasConnected(int area1, int area2) = 0;
  virtual int GetArea(const Vector &origin) = 0;
  virtual int GetAreaBits(int area, unsigned char *pBits, int nLength) = 0;
  virtual bool GetAreaPortalPlane(const Vector &viewOrigin, int portalKey, VPlane *pPlane) = 0;

  // --- Save games, map text, titles, log, cluster lists, partitions (67-80) ---
  virtual bool LoadGameState(const char *pMapName, bool bCreatePlayers) = 0;
  virtual void LoadAdjacentEnts(const char *pOldLevel, const char *pLandmarkName) = 0;
  virtual void ClearSaveDir() = 0;
  virtual const char *GetMapEntitiesString() = 0;
  virtual client_textmessage_t *TextMessageGet(const char *pName) = 0;
  virtual void LogPrint(const char *pText) = 0;
  virtual bool IsLogEnabled() = 0;
  virtual void BuildEntityClusterList(edict_t *pEdict, EntityClusterInfo *pInfo) = 0;
  virtual void SolidMoved(edict_t *pSolidEnt, ICollideable *pSolidCollide, const Vector *pPrevAbsOrigin,
                          bool bTestSurroundingBoundsOnly) = 0;
  virtual void TriggerMoved(edict_t *pTriggerEnt, bool bTestSurroundingBoundsOnly) = 0;
  virtual ISpatialPartition *CreateSpatialPartition(const Vector &worldMin, const Vector &worldMax) = 0;
  virtual void DestroySpatialPartition(ISpatialPartition *pPartition) = 0;
  virtual void DrawMapToScratchPad(IScratchPad3D *pPad, uint32_t flags) = 0;
  virtual const CBitVec<MAX_EDICTS> *GetEntityTransmitBitsForClient(int clientIndex) = 0;

  // --- Pause, pure-server rules, engine states, change infos (81-99) ---
  virtual bool IsPaused() = 0;
  virtual float GetTimescale() const = 0;
  virtual void ForceExactFile(const char *pFileName) = 0;
  virtual void ForceModelBounds(const char *pModelName, const Vector &mins, const Vector &maxs) = 0;
  virtual void ClearSaveDirAfterClientLoad() = 0;
  virtual void SetFakeClientConVarValue(edict_t *pEdict, const char *pName, const char *pValue) = 0;
  virtual void ForceSimpleMaterial(const char *pFileName) = 0;
  virtual bool IsInCommentaryMode() = 0;
  virtual bool IsLevelMainMenuBackground() = 0;
  virtual void SetAreaPortalStates(const int *pPortalNumbers, const int *pIsOpen, int nPortals) = 0;
  virtual void NotifyEdictFlagsChange(int iEdict) = 0;
  virtual const CCheckTransmitInfo *GetPrevCheckTransmitInfo(edict_t *pPlayerEdict) = 0;
  virtual CSharedEdictChangeInfo *GetSharedEdictChangeInfo() = 0;
  virtual void AllowImmediateEdictReuse() = 0;
  virtual bool IsInternalBuild() = 0;
  virtual IChangeInfoAccessor *GetChangeAccessor(const edict_t *pEdict) = 0;
  virtual const char *GetMostRecentlyLoadedFileName() = 0;
  virtual const char *GetSaveFileName() = 0;
  virtual void CleanUpEntityClusterList(EntityClusterInfo *pInfo) = 0;

  // --- Platform, violence, cvar queries, player records (100-107) ---
  virtual int GetAppID() = 0;
  virtual bool IsLowViolence() = 0;
  virtual bool IsAnyClientLowViolence() = 0;
  virtual QueryCvarCookie_t StartQueryCvarValue(edict_t *pPlayerEdict, const char *pName) = 0;
  virtual void InsertServerCommand(const char *pCommand) = 0;
  virtual bool GetPlayerInfo(int playerIndex, player_info_t *pInfo) = 0;
  virtual bool IsClientReservedFlagSet(edict_t *pEdict) = 0;
  virtual void SetDedicatedServerBenchmarkMode(bool bBenchmarkMode) = 0;

  // --- Split screen, level data, clusters, reslists (108-120) ---
  virtual bool IsSplitScreenPlayer(int playerIndex) = 0;
  virtual edict_t *GetSplitScreenPlayerAttachToEdict(int playerIndex) = 0;
  virtual int GetNumSplitScreenUsersAttachedToEdict(int playerIndex) = 0;
  virtual edict_t *GetSplitScreenPlayerForEdict(int playerIndex, int slot) = 0;
  virtual bool IsOverrideLoadGameEntsOn() = 0;
  virtual void ForceFlushEntity(int iEntity) = 0;
  virtual ISPSharedMemory *GetSinglePlayerSharedMemorySpace(const char *pName, int entNum) = 0;
  virtual void *AllocLevelStaticData(size_t nBytes) = 0;
  virtual int GetClusterCount() = 0;
  virtual int GetAllClusterBounds(ClusterBounds_t *pBounds, int nMaxBounds) = 0;
  virtual bool IsCreatingReslist() = 0;
  virtual bool IsCreatingXboxReslist() = 0;
  virtual bool IsDedicatedServerForXbox() = 0;

  // --- Pause and time scale, statistics, identities (121-128) ---
  virtual void Pause(bool bPause, bool bForce) = 0;
  virtual void SetTimescale(float flTimescale) = 0;
  virtual void SetGamestatsData(CGamestatsData *pData) = 0;
  virtual CGamestatsData *GetGamestatsData() = 0;
  virtual const CPlexoID *GetClientPlexoID(const edict_t *pPlayerEdict) = 0;
  virtual const CPlexoID *GetGameServerPlexoID() = 0;
  virtual void HostValidateSession() = 0;
  virtual void RefreshScreenIfNecessary() = 0;

  // --- Paint (129-134) ---
  virtual bool HasPaintmap() = 0;
  virtual bool SpherePaintSurface(const model_t *pModel, const Vector &centre, float flRadius,
                                  unsigned char colour, float flStrength) = 0;
  virtual void SphereTracePaintSurface(const model_t *pModel, const Vector &centre, const Vector &normal,
                                       float flRadius, CUtlVector<unsigned char> &colours) = 0;
  virtual void RemoveAllPaint() = 0;
  virtual void PaintAllSurfaces(unsigned char colour) = 0;
  virtual void RemovePaint(const model_t *pModel) = 0;

  // --- Client key values, identities, paint data, latency (135-143) ---
  virtual void ClientCommandKeyValues(edict_t *pEdict, KeyValues *pCommand) = 0;
  virtual uint64_t GetClientXUID(edict_t *pPlayerEdict) = 0;
  virtual bool IsActiveApp() = 0;
  virtual void SetNoClipEnabled(bool bEnabled) = 0;
  virtual void GetPaintmapDataRLE(CUtlVector<uint32_t> &data) = 0;
  virtual void LoadPaintmapDataRLE(const CUtlVector<uint32_t> &data) = 0;
  virtual void SendPaintmapDataToClient(edict_t *pEdict) = 0;
  virtual float GetLatencyForChoreoSounds() = 0;
  virtual int GetClientCrossPlayPlatform(int playerIndex) = 0;

protected:
  ~IVEngineServer() = default;
};
