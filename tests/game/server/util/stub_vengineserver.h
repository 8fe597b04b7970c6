// Every operation of IVEngineServer as a neutral stub (nothing happens,
// zero or null comes back), for tests to derive a fake from and override
// what they look at.
#pragma once

#include "eiface.h"

class StubVEngineServer : public IVEngineServer {
public:
  void Changelevel(const char *pMapName, const char *pLandmark) override {}
  bool IsMapValid(const char *pFileName) override { return false; }
  bool IsDedicatedServer() override { return false; }
  bool IsInEditMode() override { return false; }
  KeyValues *GetLaunchOptions() override { return nullptr; }
  int PrecacheModel(const char *pName, bool) override { return {}; }
  int PrecacheSentenceFile(const char *pName, bool) override { return {}; }
  int PrecacheDecal(const char *pName, bool) override { return {}; }
  int PrecacheGeneric(const char *pName, bool) override { return {}; }
  bool IsModelPrecached(const char *pName) const override { return false; }
  bool IsDecalPrecached(const char *pName) const override { return false; }
  bool IsGenericPrecached(const char *pName) const override { return false; }
  int GetClusterForOrigin(const Vector &origin) override { return {}; }
  int GetPVSForOrigin(int, int, unsigned char *pBuffer) override { return {}; }
  bool CheckOriginInPVS(const Vector &origin, const unsigned char *pPVS, int) override { return false; }
  bool CheckBoxInPVS(const Vector &mins, const Vector &maxs, const unsigned char *pPVS, int) override {
    return false;
  }
  int GetPlayerUserId(const edict_t *pEdict) override { return {}; }
  const char *GetPlayerNetworkIDString(const edict_t *pEdict) override { return nullptr; }
  bool IsUserIDInUse(int) override { return false; }
  int GetLoadingProgressForUserID(int) override { return {}; }
  int GetEntityCount() override { return {}; }
  INetChannelInfo *GetPlayerNetInfo(int) override { return nullptr; }
  edict_t *CreateEdict(int) override { return nullptr; }
  void RemoveEdict(edict_t *pEdict) override {}
  void *PvAllocEntPrivateData(size_t) override { return nullptr; }
  void FreeEntPrivateData(void *pBlock) override {}
  void *SaveAllocMemory(size_t, size_t) override { return nullptr; }
  void SaveFreeMemory(void *pBlock) override {}
  void EmitAmbientSound(int, const Vector &origin, const char *pSample, float, int, int, int,
                        float) override {}
  void FadeClientVolume(const edict_t *pEdict, float, float, float, float) override {}
  int SentenceGroupPick(int, char *pName, int) override { return {}; }
  int SentenceGroupPickSequential(int, char *pName, int, int, int) override { return {}; }
  int SentenceIndexFromName(const char *pSentenceName) override { return {}; }
  const char *SentenceNameFromIndex(int) override { return nullptr; }
  int SentenceGroupIndexFromName(const char *pGroupName) override { return {}; }
  const char *SentenceGroupNameFromIndex(int) override { return nullptr; }
  float SentenceLength(int) override { return {}; }
  void ServerCommand(const char *pCommand) override {}
  void ServerExecute() override {}
  void ClientCommand(edict_t *pEdict, const char *pFormat, ...) override {}
  void LightStyle(int, const char *pPattern) override {}
  void StaticDecal(const Vector &origin, int, int, int, bool) override {}
  void Message_DetermineMulticastRecipients(bool, const Vector &origin, CPlayerBitVec &playerBits) override {}
  bf_write *EntityMessageBegin(int, ServerClass *pClass, bool) override { return nullptr; }
  bf_write *UserMessageBegin(IRecipientFilter *pFilter, int, const char *pName) override { return nullptr; }
  void MessageEnd() override {}
  void ClientPrintf(edict_t *pEdict, const char *pText) override {}
  void Con_NPrintf(int, const char *pFormat, ...) override {}
  void Con_NXPrintf(const con_nprint_t *pInfo, const char *pFormat, ...) override {}
  void SetView(const edict_t *pClient, const edict_t *pViewEntity) override {}
  void CrosshairAngle(const edict_t *pClient, float, float) override {}
  void GetGameDir(char *pBuffer, int) override {}
  int CompareFileTime(const char *pFileName1, const char *pFileName2, int *pCompare) override { return {}; }
  bool LockNetworkStringTables(bool) override { return false; }
  edict_t *CreateFakeClient(const char *pName) override { return nullptr; }
  const char *GetClientConVarValue(int, const char *pName) override { return nullptr; }
  const char *ParseFile(const char *pData, char *pToken, int) override { return nullptr; }
  bool CopyLocalFile(const char *pSource, const char *pDestination) override { return false; }
  void ResetPVS(unsigned char *pPVS, int) override {}
  void AddOriginToPVS(const Vector &origin) override {}
  void SetAreaPortalState(int, int) override {}
  void PlaybackTempEntity(IRecipientFilter &filter, float, const void *pSender, const SendTable *pTable,
                          int) override {}
  bool CheckHeadnodeVisible(int, const unsigned char *pPVS, int) override { return false; }
  bool CheckAreasConnected(int, int) override { return false; }
  int GetArea(const Vector &origin) override { return {}; }
  int GetAreaBits(int, unsigned char *pBits, int) override { return {}; }
  bool GetAreaPortalPlane(const Vector &viewOrigin, int, VPlane *pPlane) override { return false; }
  bool LoadGameState(const char *pMapName, bool) override { return false; }
  void LoadAdjacentEnts(const char *pOldLevel, const char *pLandmarkName) override {}
  void ClearSaveDir() override {}
  const char *GetMapEntitiesString() override { return nullptr; }
  client_textmessage_t *TextMessageGet(const char *pName) override { return nullptr; }
  void LogPrint(const char *pText) override {}
  bool IsLogEnabled() override { return false; }
  void BuildEntityClusterList(edict_t *pEdict, EntityClusterInfo *pInfo) override {}
  void SolidMoved(edict_t *pSolidEnt, ICollideable *pSolidCollide, const Vector *pPrevAbsOrigin,
                  bool) override {}
  void TriggerMoved(edict_t *pTriggerEnt, bool) override {}
  ISpatialPartition *CreateSpatialPartition(const Vector &worldMin, const Vector &worldMax) override {
    return nullptr;
  }
  void DestroySpatialPartition(ISpatialPartition *pPartition) override {}
  void DrawMapToScratchPad(IScratchPad3D *pPad, uint32_t) override {}
  const CBitVec<MAX_EDICTS> *GetEntityTransmitBitsForClient(int) override { return nullptr; }
  bool IsPaused() override { return false; }
  float GetTimescale() const override { return {}; }
  void ForceExactFile(const char *pFileName) override {}
  void ForceModelBounds(const char *pModelName, const Vector &mins, const Vector &maxs) override {}
  void ClearSaveDirAfterClientLoad() override {}
  void SetFakeClientConVarValue(edict_t *pEdict, const char *pName, const char *pValue) override {}
  void ForceSimpleMaterial(const char *pFileName) override {}
  bool IsInCommentaryMode() override { return false; }
  bool IsLevelMainMenuBackground() override { return false; }
  void SetAreaPortalStates(const int *pPortalNumbers, const int *pIsOpen, int) override {}
  void NotifyEdictFlagsChange(int) override {}
  const CCheckTransmitInfo *GetPrevCheckTransmitInfo(edict_t *pPlayerEdict) override { return nullptr; }
  CSharedEdictChangeInfo *GetSharedEdictChangeInfo() override { return nullptr; }
  void AllowImmediateEdictReuse() override {}
  bool IsInternalBuild() override { return false; }
  IChangeInfoAccessor *GetChangeAccessor(const edict_t *pEdict) override { return nullptr; }
  const char *GetMostRecentlyLoadedFileName() override { return nullptr; }
  const char *GetSaveFileName() override { return nullptr; }
  void CleanUpEntityClusterList(EntityClusterInfo *pInfo) override {}
  int GetAppID() override { return {}; }
  bool IsLowViolence() override { return false; }
  bool IsAnyClientLowViolence() override { return false; }
  QueryCvarCookie_t StartQueryCvarValue(edict_t *pPlayerEdict, const char *pName) override { return {}; }
  void InsertServerCommand(const char *pCommand) override {}
  bool GetPlayerInfo(int, player_info_t *pInfo) override { return false; }
  bool IsClientReservedFlagSet(edict_t *pEdict) override { return false; }
  void SetDedicatedServerBenchmarkMode(bool) override {}
  bool IsSplitScreenPlayer(int) override { return false; }
  edict_t *GetSplitScreenPlayerAttachToEdict(int) override { return nullptr; }
  int GetNumSplitScreenUsersAttachedToEdict(int) override { return {}; }
  edict_t *GetSplitScreenPlayerForEdict(int, int) override { return nullptr; }
  bool IsOverrideLoadGameEntsOn() override { return false; }
  void ForceFlushEntity(int) override {}
  ISPSharedMemory *GetSinglePlayerSharedMemorySpace(const char *pName, int) override { return nullptr; }
  void *AllocLevelStaticData(size_t) override { return nullptr; }
  int GetClusterCount() override { return {}; }
  int GetAllClusterBounds(ClusterBounds_t *pBounds, int) override { return {}; }
  bool IsCreatingReslist() override { return false; }
  bool IsCreatingXboxReslist() override { return false; }
  bool IsDedicatedServerForXbox() override { return false; }
  void Pause(bool, bool) override {}
  void SetTimescale(float) override {}
  void SetGamestatsData(CGamestatsData *pData) override {}
  CGamestatsData *GetGamestatsData() override { return nullptr; }
  const CPlexoID *GetClientPlexoID(const edict_t *pPlayerEdict) override { return nullptr; }
  const CPlexoID *GetGameServerPlexoID() override { return nullptr; }
  void HostValidateSession() override {}
  void RefreshScreenIfNecessary() override {}
  bool HasPaintmap() override { return false; }
  bool SpherePaintSurface(const model_t *pModel, const Vector &centre, float, unsigned char, float) override {
    return false;
  }
  void SphereTracePaintSurface(const model_t *pModel, const Vector &centre, const Vector &normal, float,
                               CUtlVector<unsigned char> &colours) override {}
  void RemoveAllPaint() override {}
  void PaintAllSurfaces(unsigned char) override {}
  void RemovePaint(const model_t *pModel) override {}
  void ClientCommandKeyValues(edict_t *pEdict, KeyValues *pCommand) override {}
  uint64_t GetClientXUID(edict_t *pPlayerEdict) override { return {}; }
  bool IsActiveApp() override { return false; }
  void SetNoClipEnabled(bool) override {}
  void GetPaintmapDataRLE(CUtlVector<uint32_t> &data) override {}
  void LoadPaintmapDataRLE(const CUtlVector<uint32_t> &data) override {}
  void SendPaintmapDataToClient(edict_t *pEdict) override {}
  float GetLatencyForChoreoSounds() override { return {}; }
  int GetClientCrossPlayPlatform(int) override { return {}; }
};
