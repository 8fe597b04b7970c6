// The engine's one IVEngineServer object: stateless, every operation reads
// or changes the game server, its clients, the edicts, the precache tables
// or another engine service. Private to the server folder; the server
// library reaches it by name ("VEngineServer022"). Server-frame thread.
#pragma once

#include "eiface.h"

class CVEngineServer final : public IVEngineServer {
public:
  void Changelevel(const char *pMapName, const char *pLandmark) override;
  bool IsMapValid(const char *pFileName) override;
  bool IsDedicatedServer() override;
  bool IsInEditMode() override;
  KeyValues *GetLaunchOptions() override;
  int PrecacheModel(const char *pName, bool bPreload) override;
  int PrecacheSentenceFile(const char *pName, bool bPreload) override;
  int PrecacheDecal(const char *pName, bool bPreload) override;
  int PrecacheGeneric(const char *pName, bool bPreload) override;
  bool IsModelPrecached(const char *pName) const override;
  bool IsDecalPrecached(const char *pName) const override;
  bool IsGenericPrecached(const char *pName) const override;
  int GetClusterForOrigin(const Vector &origin) override;
  int GetPVSForOrigin(int cluster, int nBufferLength, unsigned char *pBuffer) override;
  bool CheckOriginInPVS(const Vector &origin, const unsigned char *pPVS, int nPVSLength) override;
  bool CheckBoxInPVS(const Vector &mins, const Vector &maxs, const unsigned char *pPVS,
                     int nPVSLength) override;
  int GetPlayerUserId(const edict_t *pEdict) override;
  const char *GetPlayerNetworkIDString(const edict_t *pEdict) override;
  bool IsUserIDInUse(int userID) override;
  int GetLoadingProgressForUserID(int userID) override;
  int GetEntityCount() override;
  INetChannelInfo *GetPlayerNetInfo(int playerIndex) override;
  edict_t *CreateEdict(int iForceEdictIndex) override;
  void RemoveEdict(edict_t *pEdict) override;
  void *PvAllocEntPrivateData(size_t nBytes) override;
  void FreeEntPrivateData(void *pBlock) override;
  void *SaveAllocMemory(size_t nCount, size_t nSize) override;
  void SaveFreeMemory(void *pBlock) override;
  void EmitAmbientSound(int entIndex, const Vector &origin, const char *pSample, float flVolume,
                        int soundLevel, int fFlags, int pitch, float flSoundTime) override;
  void FadeClientVolume(const edict_t *pEdict, float flFadePercent, float flFadeOutSeconds, float flHoldTime,
                        float flFadeInSeconds) override;
  int SentenceGroupPick(int groupIndex, char *pName, int nNameLength) override;
  int SentenceGroupPickSequential(int groupIndex, char *pName, int nNameLength, int sentenceIndex,
                                  int reset) override;
  int SentenceIndexFromName(const char *pSentenceName) override;
  const char *SentenceNameFromIndex(int sentenceIndex) override;
  int SentenceGroupIndexFromName(const char *pGroupName) override;
  const char *SentenceGroupNameFromIndex(int groupIndex) override;
  float SentenceLength(int sentenceIndex) override;
  void ServerCommand(const char *pCommand) override;
  void ServerExecute() override;
  void ClientCommand(edict_t *pEdict, const char *pFormat, ...) override;
  void LightStyle(int style, const char *pPattern) override;
  void StaticDecal(const Vector &origin, int decalIndex, int entityIndex, int modelIndex,
                   bool bLowPriority) override;
  void Message_DetermineMulticastRecipients(bool bUsePAS, const Vector &origin,
                                            CPlayerBitVec &playerBits) override;
  bf_write *EntityMessageBegin(int entIndex, ServerClass *pClass, bool bReliable) override;
  bf_write *UserMessageBegin(IRecipientFilter *pFilter, int msgType, const char *pName) override;
  void MessageEnd() override;
  void ClientPrintf(edict_t *pEdict, const char *pText) override;
  void Con_NPrintf(int pos, const char *pFormat, ...) override;
  void Con_NXPrintf(const con_nprint_t *pInfo, const char *pFormat, ...) override;
  void SetView(const edict_t *pClient, const edict_t *pViewEntity) override;
  void CrosshairAngle(const edict_t *pClient, float pitch, float yaw) override;
  void GetGameDir(char *pBuffer, int nLength) override;
  int CompareFileTime(const char *pFileName1, const char *pFileName2, int *pCompare) override;
  bool LockNetworkStringTables(bool bLock) override;
  edict_t *CreateFakeClient(const char *pName) override;
  const char *GetClientConVarValue(int clientIndex, const char *pName) override;
  const char *ParseFile(const char *pData, char *pToken, int nMaxLength) override;
  bool CopyLocalFile(const char *pSource, const char *pDestination) override;
  void ResetPVS(unsigned char *pPVS, int nPVSSize) override;
  void AddOriginToPVS(const Vector &origin) override;
  void SetAreaPortalState(int portalNumber, int isOpen) override;
  void PlaybackTempEntity(IRecipientFilter &filter, float flDelay, const void *pSender,
                          const SendTable *pTable, int classID) override;
  bool CheckHeadnodeVisible(int nodeNum, const unsigned char *pPVS, int nPVSLength) override;
  bool CheckAreasConnected(int area1, int area2) override;
  int GetArea(const Vector &origin) override;
  int GetAreaBits(int area, unsigned char *pBits, int nLength) override;
  bool GetAreaPortalPlane(const Vector &viewOrigin, int portalKey, VPlane *pPlane) override;
  bool LoadGameState(const char *pMapName, bool bCreatePlayers) override;
  void LoadAdjacentEnts(const char *pOldLevel, const char *pLandmarkName) override;
  void ClearSaveDir() override;
  const char *GetMapEntitiesString() override;
  client_textmessage_t *TextMessageGet(const char *pName) override;
  void LogPrint(const char *pText) override;
  bool IsLogEnabled() override;
  void BuildEntityClusterList(edict_t *pEdict, EntityClusterInfo *pInfo) override;
  void SolidMoved(edict_t *pSolidEnt, ICollideable *pSolidCollide, const Vector *pPrevAbsOrigin,
                  bool bTestSurroundingBoundsOnly) override;
  void TriggerMoved(edict_t *pTriggerEnt, bool bTestSurroundingBoundsOnly) override;
  ISpatialPartition *CreateSpatialPartition(const Vector &worldMin, const Vector &worldMax) override;
  void DestroySpatialPartition(ISpatialPartition *pPartition) override;
  void DrawMapToScratchPad(IScratchPad3D *pPad, uint32_t flags) override;
  const CBitVec<MAX_EDICTS> *GetEntityTransmitBitsForClient(int clientIndex) override;
  bool IsPaused() override;
  float GetTimescale() const override;
  void ForceExactFile(const char *pFileName) override;
  void ForceModelBounds(const char *pModelName, const Vector &mins, const Vector &maxs) override;
  void ClearSaveDirAfterClientLoad() override;
  void SetFakeClientConVarValue(edict_t *pEdict, const char *pName, const char *pValue) override;
  void ForceSimpleMaterial(const char *pFileName) override;
  bool IsInCommentaryMode() override;
  bool IsLevelMainMenuBackground() override;
  void SetAreaPortalStates(const int *pPortalNumbers, const int *pIsOpen, int nPortals) override;
  void NotifyEdictFlagsChange(int iEdict) override;
  const CCheckTransmitInfo *GetPrevCheckTransmitInfo(edict_t *pPlayerEdict) override;
  CSharedEdictChangeInfo *GetSharedEdictChangeInfo() override;
  void AllowImmediateEdictReuse() override;
  bool IsInternalBuild() override;
  IChangeInfoAccessor *GetChangeAccessor(const edict_t *pEdict) override;
  const char *GetMostRecentlyLoadedFileName() override;
  const char *GetSaveFileName() override;
  void CleanUpEntityClusterList(EntityClusterInfo *pInfo) override;
  int GetAppID() override;
  bool IsLowViolence() override;
  bool IsAnyClientLowViolence() override;
  QueryCvarCookie_t StartQueryCvarValue(edict_t *pPlayerEdict, const char *pName) override;
  void InsertServerCommand(const char *pCommand) override;
  bool GetPlayerInfo(int playerIndex, player_info_t *pInfo) override;
  bool IsClientReservedFlagSet(edict_t *pEdict) override;
  void SetDedicatedServerBenchmarkMode(bool bBenchmarkMode) override;
  bool IsSplitScreenPlayer(int playerIndex) override;
  edict_t *GetSplitScreenPlayerAttachToEdict(int playerIndex) override;
  int GetNumSplitScreenUsersAttachedToEdict(int playerIndex) override;
  edict_t *GetSplitScreenPlayerForEdict(int playerIndex, int slot) override;
  bool IsOverrideLoadGameEntsOn() override;
  void ForceFlushEntity(int iEntity) override;
  ISPSharedMemory *GetSinglePlayerSharedMemorySpace(const char *pName, int entNum) override;
  void *AllocLevelStaticData(size_t nBytes) override;
  int GetClusterCount() override;
  int GetAllClusterBounds(ClusterBounds_t *pBounds, int nMaxBounds) override;
  bool IsCreatingReslist() override;
  bool IsCreatingXboxReslist() override;
  bool IsDedicatedServerForXbox() override;
  void Pause(bool bPause, bool bForce) override;
  void SetTimescale(float flTimescale) override;
  void SetGamestatsData(CGamestatsData *pData) override;
  CGamestatsData *GetGamestatsData() override;
  const CPlexoID *GetClientPlexoID(const edict_t *pPlayerEdict) override;
  const CPlexoID *GetGameServerPlexoID() override;
  void HostValidateSession() override;
  void RefreshScreenIfNecessary() override;
  bool HasPaintmap() override;
  bool SpherePaintSurface(const model_t *pModel, const Vector &centre, float flRadius, unsigned char colour,
                          float flStrength) override;
  void SphereTracePaintSurface(const model_t *pModel, const Vector &centre, const Vector &normal,
                               float flRadius, CUtlVector<unsigned char> &colours) override;
  void RemoveAllPaint() override;
  void PaintAllSurfaces(unsigned char colour) override;
  void RemovePaint(const model_t *pModel) override;
  void ClientCommandKeyValues(edict_t *pEdict, KeyValues *pCommand) override;
  uint64_t GetClientXUID(edict_t *pPlayerEdict) override;
  bool IsActiveApp() override;
  void SetNoClipEnabled(bool bEnabled) override;
  void GetPaintmapDataRLE(CUtlVector<uint32_t> &data) override;
  void LoadPaintmapDataRLE(const CUtlVector<uint32_t> &data) override;
  void SendPaintmapDataToClient(edict_t *pEdict) override;
  float GetLatencyForChoreoSounds() override;
  int GetClientCrossPlayPlatform(int playerIndex) override;
};

class CBaseClient;

// A player is named by its edict or by its one-based index; the client of
// index n is slot n-1. Null for an index outside 1..client count, for a
// null edict or one outside the client slots.
CBaseClient *VEngineServer_ClientOfIndex(int playerIndex);
CBaseClient *VEngineServer_ClientOfEdict(const edict_t *pEdict);
// Whether the server is running a map (neither dead nor loading).
bool VEngineServer_ServerRunning();
// The cvar-query counter shared with the server plugins' queries: 1 first,
// then one more on every call.
int VEngineServer_NextCvarQueryValue();
