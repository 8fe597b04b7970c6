// CEngineClient: the engine's one "VEngineClient013" object. Most
// operations forward to the subsystem that owns the data; the few with
// logic of their own are in cdll_engine_int*.cpp (the client's state, its
// tables, the world queries), and seams/cdll_engine_int_seam.cpp answers
// those whose owner is not built yet. Main thread only.
#pragma once

#include "cdll_int.h"

#include "basis1/utlvector.h"

class CEngineClient final : public IVEngineClient {
public:
  int GetIntersectingSurfaces(const model_t *model, const Vector &vCenter, float radius, bool bOnlyVisibleSurfaces,
                                      SurfInfo *pInfos, int nMaxInfos) override;
  Vector GetLightForPoint(const Vector &pos, bool bClamp) override;
  IMaterial *TraceLineMaterialAndLighting(const Vector &start, const Vector &end, Vector &diffuseLightColor,
                                                  Vector &baseColor) override;
  const char *ParseFile(const char *data, char *token, int maxlen) override;
  bool CopyLocalFile(const char *source, const char *destination) override;
  void GetScreenSize(int &width, int &height) override;
  void ServerCmd(const char *szCmdString, bool bReliable) override;
  void ClientCmd(const char *szCmdString) override;
  bool GetPlayerInfo(int ent_num, player_info_t *pinfo) override;
  int GetPlayerForUserID(int userID) override;
  client_textmessage_t *TextMessageGet(const char *pName) override;
  bool Con_IsVisible() override;
  int GetLocalPlayer() override;
  const model_t *LoadModel(const char *pName, bool bProp) override;
  float GetLastTimeStamp() override;
  CSentence *GetSentence(CAudioSource *pAudioSource) override;
  float GetSentenceLength(CAudioSource *pAudioSource) override;
  bool IsStreaming(CAudioSource *pAudioSource) const override;
  void GetViewAngles(QAngle &va) override;
  void SetViewAngles(QAngle &va) override;
  int GetMaxClients() override;
  const char *Key_LookupBinding(const char *pBinding) override;
  const char *Key_BindingForKey(int code) override;
  void StartKeyTrapMode() override;
  bool CheckDoneKeyTrapping(int &code) override;
  bool IsInGame() override;
  bool IsConnected() override;
  bool IsDrawingLoadingImage() override;
  void HideLoadingPlaque() override;
  void Con_NPrintf(int pos, const char *fmt, ...) override;
  void Con_NXPrintf(const con_nprint_s *info, const char *fmt, ...) override;
  int IsBoxVisible(const Vector &mins, const Vector &maxs) override;
  int IsBoxInViewCluster(const Vector &mins, const Vector &maxs) override;
  bool CullBox(const Vector &mins, const Vector &maxs) override;
  void Sound_ExtraUpdate() override;
  const char *GetGameDirectory() override;
  const VMatrix &WorldToScreenMatrix() override;
  const VMatrix &WorldToViewMatrix() override;
  int GameLumpVersion(int lumpId) const override;
  int GameLumpSize(int lumpId) const override;
  bool LoadGameLump(int lumpId, void *pBuffer, int size) override;
  int LevelLeafCount() const override;
  ISpatialQuery *GetBSPTreeQuery() override;
  void LinearToGamma(float *linear, float *gamma) override;
  float LightStyleValue(int style) override;
  void ComputeDynamicLighting(const Vector &pt, const Vector *pNormal, Vector &color) override;
  void GetAmbientLightColor(Vector &color) override;
  int GetDXSupportLevel() override;
  bool SupportsHDR() override;
  void Mat_Stub(IMaterialSystem *pMatSys) override;
  void GetChapterName(char *pchBuff, int iMaxLength) override;
  const char *GetLevelName() override;
  const char *GetLevelNameShort() override;
  void *GetVoiceTweakAPI() override;
  void EngineStats_BeginFrame() override;
  void EngineStats_EndFrame() override;
  void FireEvents() override;
  int GetLeavesArea(unsigned short *pLeaves, int nLeaves) override;
  bool DoesBoxTouchAreaFrustum(const Vector &mins, const Vector &maxs, int iArea) override;
  int GetFrustumList(Frustum_t **pList, int listMax) override;
  bool ShouldUseAreaFrustum(int area) override;
  int SentenceGroupPick(int groupIndex, char *name, int nameBufLen) override;
  int SentenceGroupPickSequential(int groupIndex, char *name, int nameBufLen, int sentenceIndex, int reset) override;
  int SentenceIndexFromName(const char *pSentenceName) override;
  const char *SentenceNameFromIndex(int sentenceIndex) override;
  int SentenceGroupIndexFromName(const char *pGroupName) override;
  const char *SentenceGroupNameFromIndex(int groupIndex) override;
  float SentenceLength(int sentenceIndex) override;
  void ComputeLighting(const Vector &pt, const Vector *pNormal, bool bClamp, Vector &color,
                               Vector *pBoxColors) override;
  void ActivateOccluder(int nOccluderIndex, bool bActive) override;
  bool IsOccluded(const Vector &vecAbsMins, const Vector &vecAbsMaxs) override;
  void *SaveAllocMemory(size_t num, size_t size) override;
  void SaveFreeMemory(void *pSaveMem) override;
  INetChannelInfo *GetNetChannelInfo() override;
  void DebugDrawPhysCollide(const CPhysCollide *pCollide, IMaterial *pMaterial, const matrix3x4_t &transform,
                                    const color32 &color) override;
  void CheckPoint(const char *pName) override;
  void DrawPortals() override;
  bool IsPlayingDemo() override;
  bool IsRecordingDemo() override;
  bool IsPlayingTimeDemo() override;
  int GetDemoRecordingTick() override;
  int GetDemoPlaybackTick() override;
  int GetDemoPlaybackStartTick() override;
  float GetDemoPlaybackTimeScale() override;
  int GetDemoPlaybackTotalTicks() override;
  bool IsPaused() override;
  float GetTimescale() const override;
  bool IsTakingScreenshot() override;
  bool IsGVTV() override;
  bool IsLevelMainMenuBackground() override;
  void GetMainMenuBackgroundName(char *dest, int destlen) override;
  void SetOcclusionParameters(const OcclusionParams_t &params) override;
  void GetUILanguage(char *dest, int destlen) override;
  int IsSkyboxVisibleFromPoint(const Vector &vecPoint) override;
  const char *GetMapEntitiesString() override;
  bool IsInEditMode() override;
  float GetScreenAspectRatio(int viewportWidth, int viewportHeight) override;
  bool RefreshPlatformLogin(const char *password, bool isSecure) override;
  bool ProcessPlatformCall() override;
  unsigned int GetEngineBuildNumber() override;
  const char *GetProductVersionString() override;
  void GrabPreColorCorrectedFrame(int x, int y, int width, int height) override;
  bool IsForgelRunning() override;
  void ExecuteClientCmd(const char *szCmdString) override;
  bool MapHasHDRLighting() override;
  int GetAppID() override;
  Vector GetLightForPointFast(const Vector &pos, bool bClamp) override;
  void ClientCmd_Unrestricted(const char *szCmdString) override;
  void SetRestrictServerCommands(bool bRestrict) override;
  void SetRestrictClientCommands(bool bRestrict) override;
  void SetOverlayBindProxy(int iOverlayID, void *pBindProxy) override;
  bool CopyFrameBufferToMaterial(const char *pMaterialName) override;
  void ReadConfiguration(int iController, bool readDefault) override;
  bool MapLoadFailed() override;
  void SetMapLoadFailed(bool bState) override;
  bool IsLowViolence() override;
  const char *GetMostRecentSaveGame(bool bEnsureExists) override;
  void SetMostRecentSaveGame(const char *lpszFilename) override;
  void StartXboxExitingProcess() override;
  bool IsSaveInProgress() override;
  bool IsAutoSaveInProgress() override;
  void OnStorageDeviceAttached(int iController) override;
  void OnStorageDeviceDetached(int iController) override;
  const char *GetSaveDirName() override;
  void WriteScreenshot(const char *pFilename) override;
  void ResetDemoInterpolation() override;
  int GetActiveSplitScreenPlayerSlot() override;
  int SetActiveSplitScreenPlayerSlot(int slot) override;
  bool SetLocalPlayerIsResolvable(const char *pchContext, int nLine, bool bResolvable) override;
  bool IsLocalPlayerResolvable() override;
  int GetSplitScreenPlayer(int nSlot) override;
  bool IsSplitScreenActive() override;
  bool IsValidSplitScreenSlot(int nSlot) override;
  int FirstValidSplitScreenSlot() override;
  int NextValidSplitScreenSlot(int nPreviousSlot) override;
  void *GetSinglePlayerSharedMemorySpace(const char *szName, int ent_num) override;
  void ComputeLightingCube(const Vector &pt, bool bClamp, Vector *pBoxColors) override;
  void RegisterDemoCustomDataCallback(const char *szCallbackSaveID, pfnDemoCustomDataCallback pCallback) override;
  void RecordDemoCustomData(pfnDemoCustomDataCallback pCallback, const void *pData, size_t iDataLength) override;
  void SetPitchScale(float flPitchScale) override;
  float GetPitchScale() override;
  bool LoadMovieTool() override;
  void UnloadMovieTool() override;
  void SetLeafFlag(int nLeafIndex, int nFlagBits) override;
  void RecalculateBSPLeafFlags() override;
  bool DSPGetCurrentDASRoomNew() override;
  bool DSPGetCurrentDASRoomChanged() override;
  bool DSPGetCurrentDASRoomSkyAbove() override;
  float DSPGetCurrentDASRoomSkyPercent() override;
  void SetMixGroupOfCurrentMixer(const char *szgroupname, const char *szparam, float val, int setMixerType) override;
  int GetMixLayerIndex(const char *szmixlayername) override;
  void SetMixLayerLevel(int index, float level) override;
  int GetMixGroupIndex(const char *pMixGroupName) override;
  void SetMixLayerTriggerFactor(const char *pMixLayerName, const char *pMixGroupName, float flFactor) override;
  void SetMixLayerTriggerFactor(int nMixLayerIndex, int nMixGroupIndex, float flFactor) override;
  bool IsCreatingReslist() override;
  bool IsCreatingXboxReslist() override;
  void SetTimescale(float flTimescale) override;
  void SetGamestatsData(CGamestatsData *pGamestatsData) override;
  CGamestatsData *GetGamestatsData() override;
  const char *Key_LookupBindingEx(const char *pBinding, int iUserId, int iStartCount,
                                          int iAllowJoystick) override;
  int Key_CodeForBinding(const char *pBinding, int iUserId, int iStartCount,
                                 int iAllowJoystick) override;
  void UpdateDAndELights() override;
  int GetBugSubmissionCount() const override;
  void ClearBugSubmissionCount() override;
  bool DoesLevelContainWater() const override;
  float GetServerSimulationFrameTime() const override;
  void SolidMoved(IClientEntity *pSolidEnt, ICollideable *pSolidCollide, const Vector *pPrevAbsOrigin,
                          bool accurateBboxTriggerChecks) override;
  void TriggerMoved(IClientEntity *pTriggerEnt, bool accurateBboxTriggerChecks) override;
  void ComputeLeavesConnected(const Vector &vecOrigin, int nCount, const int *pLeafIndices,
                                      bool *pIsConnected) override;
  bool IsInCommentaryMode() override;
  void SetBlurFade(float amount) override;
  bool IsTransitioningToLoad() override;
  void SearchPathsChangedAfterInstall() override;
  void ConfigureSystemLevel(int nCPULevel, int nGPULevel) override;
  void SetConnectionPassword(const char *pchCurrentPW) override;
  PlexoAPIContext_t *GetPlexoAPIContext() override;
  void SubmitStatRecord(const char *szMapName, unsigned int uiBlobVersion, unsigned int uiBlobSize,
                                const void *pvBlob) override;
  void ServerCmdKeyValues(KeyValues *pKeyValues) override;
  bool SpherePaintSurface(const model_t *pModel, const Vector &, unsigned char, float, float) override;
  bool HasPaintmap() override;
  void EnablePaintmapRender() override;
  void SphereTracePaintSurface(const model_t *pModel, const Vector &, const Vector &, float,
                                       void *pColors) override;
  void RemoveAllPaint() override;
  void PaintAllSurfaces(unsigned char color) override;
  void RemovePaint(const model_t *pModel) override;
  bool IsActiveApp() override;
  bool IsClientLocalToActiveServer() override;
  void TickProgressBar() override;
  InputContextHandle_t GetInputContext(int id) override;
  void GetStartupImage(char *pOutBuffer, int nOutBufferSize) override;
  bool IsUsingLocalNetworkBackdoor() override;
  bool SaveGame(const char *pSaveFilename, bool bIsXSave, char *pOutName, int nOutNameSize, char *pOutComment,
                        int nOutCommentSize) override;
  int GetMemoryUsageList(MemoryUsageRecord_t **ppList) override;
  bool IsHostMapLoadFailed() override;
  int GetLastAcknowledgedCommand() override;
  void ConsoleSystemHook() override;
  void FinishAsyncSave() override;
  int GetCurrentServerTick() override;
  const char *GetModDirectory() override;
  void PurgeSoundsForLanguageChange() override;
  bool IsSaveWriteInProgress() override;
  bool ReservedAlwaysFalse() override;

  // The demo custom-data callbacks, sorted by address; a demo refers to a
  // callback by its position.
  struct DemoCustomDataCallback_t {
    pfnDemoCustomDataCallback pCallback;
    const char *pSaveID;
  };
  const CUtlVector<DemoCustomDataCallback_t> &DemoCustomDataCallbacks() const { return m_DemoCallbacks; }
  // The position of a callback in that table; -1 when it is not there.
  int FindDemoCustomDataCallback(pfnDemoCustomDataCallback pCallback) const;

private:
  CUtlVector<DemoCustomDataCallback_t> m_DemoCallbacks;
  MemoryUsageRecord_t m_MemoryUsage[MAX_MEMORY_USAGE_RECORDS] = {};
  bool m_bMapLoadFailed = false;
};

// The engine's object, also what the factory serves.
CEngineClient &EngineClient();
// The platform client's pointers (all null while the platform is absent).
PlexoAPIContext_t &PlexoAPIContext();
