// The engine as the client library reaches it: "VEngineClient013", served
// by the engine's factory as one object that lives as long as the engine.
// Every operation works without a connection (the client state of slot 0
// then answers its cleared values). Texts the engine returns stay owned by
// the engine; a buffer argument always comes with its length. The slot
// order is the interface's contract. Main thread only.
#pragma once

#include "basis0/platform.h"
#include "color.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#define VENGINE_CLIENT_INTERFACE_VERSION "VEngineClient013"

struct model_t;
struct client_textmessage_t;
struct player_info_t;
struct con_nprint_s;
struct OcclusionParams_t;
struct Frustum_t;
class CSentence;
class CAudioSource;
class INetChannelInfo;
class ISpatialQuery;
class IMaterial;
class IMaterialSystem;
class CPhysCollide;
class KeyValues;
class CGamestatsData;
class ICollideable;
class IClientEntity;
class VMatrix;
struct matrix3x4_t;
typedef void *InputContextHandle_t;

// A demo custom-data callback: receives the data a recorded demo holds.
typedef void (*pfnDemoCustomDataCallback)(unsigned char *pData, size_t iSize);

// One record of the memory usage list.
struct MemoryUsageRecord_t {
  const char *m_pName;
  int64 m_nBytes;
};
constexpr int MAX_MEMORY_USAGE_RECORDS = 64;

// The platform client's interface pointers; null while the platform is absent.
struct PlexoAPIContext_t {
  void *m_pPlexoUser = nullptr;
  void *m_pPlexoFriends = nullptr;
  void *m_pPlexoUtils = nullptr;
  void *m_pPlexoMatchmaking = nullptr;
  bool m_bActive = false;
};

// A surface near a point (GetIntersectingSurfaces).
struct SurfInfo {
  Vector m_Verts[16];
  unsigned long m_nVerts = 0;
  Vector m_PlaneNormal;
  float m_PlaneDist = 0.0f;
  void *m_pEngineData = nullptr;
};

class IVEngineClient {
public:
  virtual int GetIntersectingSurfaces(const model_t *model, const Vector &vCenter, float radius, bool bOnlyVisibleSurfaces,
                                      SurfInfo *pInfos, int nMaxInfos) = 0;
  virtual Vector GetLightForPoint(const Vector &pos, bool bClamp) = 0;
  virtual IMaterial *TraceLineMaterialAndLighting(const Vector &start, const Vector &end, Vector &diffuseLightColor,
                                                  Vector &baseColor) = 0;
  virtual const char *ParseFile(const char *data, char *token, int maxlen) = 0;
  virtual bool CopyLocalFile(const char *source, const char *destination) = 0;
  virtual void GetScreenSize(int &width, int &height) = 0;
  virtual void ServerCmd(const char *szCmdString, bool bReliable = true) = 0;
  virtual void ClientCmd(const char *szCmdString) = 0;
  virtual bool GetPlayerInfo(int ent_num, player_info_t *pinfo) = 0;
  virtual int GetPlayerForUserID(int userID) = 0;
  virtual client_textmessage_t *TextMessageGet(const char *pName) = 0;
  virtual bool Con_IsVisible() = 0;
  virtual int GetLocalPlayer() = 0;
  virtual const model_t *LoadModel(const char *pName, bool bProp = false) = 0;
  virtual float GetLastTimeStamp() = 0;
  virtual CSentence *GetSentence(CAudioSource *pAudioSource) = 0;
  virtual float GetSentenceLength(CAudioSource *pAudioSource) = 0;
  virtual bool IsStreaming(CAudioSource *pAudioSource) const = 0;
  virtual void GetViewAngles(QAngle &va) = 0;
  virtual void SetViewAngles(QAngle &va) = 0;
  virtual int GetMaxClients() = 0;
  virtual const char *Key_LookupBinding(const char *pBinding) = 0;
  virtual const char *Key_BindingForKey(int code) = 0;
  virtual void StartKeyTrapMode() = 0;
  virtual bool CheckDoneKeyTrapping(int &code) = 0;
  virtual bool IsInGame() = 0;
  virtual bool IsConnected() = 0;
  virtual bool IsDrawingLoadingImage() = 0;
  virtual void HideLoadingPlaque() = 0;
  virtual void Con_NPrintf(int pos, const char *fmt, ...) = 0;
  virtual void Con_NXPrintf(const con_nprint_s *info, const char *fmt, ...) = 0;
  virtual int IsBoxVisible(const Vector &mins, const Vector &maxs) = 0;
  virtual int IsBoxInViewCluster(const Vector &mins, const Vector &maxs) = 0;
  virtual bool CullBox(const Vector &mins, const Vector &maxs) = 0;
  virtual void Sound_ExtraUpdate() = 0;
  virtual const char *GetGameDirectory() = 0;
  virtual const VMatrix &WorldToScreenMatrix() = 0;
  virtual const VMatrix &WorldToViewMatrix() = 0;
  virtual int GameLumpVersion(int lumpId) const = 0;
  virtual int GameLumpSize(int lumpId) const = 0;
  virtual bool LoadGameLump(int lumpId, void *pBuffer, int size) = 0;
  virtual int LevelLeafCount() const = 0;
  virtual ISpatialQuery *GetBSPTreeQuery() = 0;
  virtual void LinearToGamma(float *linear, float *gamma) = 0;
  virtual float LightStyleValue(int style) = 0;
  virtual void ComputeDynamicLighting(const Vector &pt, const Vector *pNormal, Vector &color) = 0;
  virtual void GetAmbientLightColor(Vector &color) = 0;
  virtual int GetDXSupportLevel() = 0;
  virtual bool SupportsHDR() = 0;
  virtual void Mat_Stub(IMaterialSystem *pMatSys) = 0;
  virtual void GetChapterName(char *pchBuff, int iMaxLength) = 0;
  virtual const char *GetLevelName() = 0;
  virtual const char *GetLevelNameShort() = 0;
  virtual void *GetVoiceTweakAPI() = 0;
  virtual void EngineStats_BeginFrame() = 0;
  virtual void EngineStats_EndFrame() = 0;
  virtual void FireEvents() = 0;
  virtual int GetLeavesArea(unsigned short *pLeaves, int nLeaves) = 0;
  virtual bool DoesBoxTouchAreaFrustum(const Vector &mins, const Vector &maxs, int iArea) = 0;
  virtual int GetFrustumList(Frustum_t **pList, int listMax) = 0;
  virtual bool ShouldUseAreaFrustum(int area) = 0;
  virtual int SentenceGroupPick(int groupIndex, char *name, int nameBufLen) = 0;
  virtual int SentenceGroupPickSequential(int groupIndex, char *name, int nameBufLen, int sentenceIndex, int reset) = 0;
  virtual int SentenceIndexFromName(const char *pSentenceName) = 0;
  virtual const char *SentenceNameFromIndex(int sentenceIndex) = 0;
  virtual int SentenceGroupIndexFromName(const char *pGroupName) = 0;
  virtual const char *SentenceGroupNameFromIndex(int groupIndex) = 0;
  virtual float SentenceLength(int sentenceIndex) = 0;
  virtual void ComputeLighting(const Vector &pt, const Vector *pNormal, bool bClamp, Vector &color,
                               Vector *pBoxColors = nullptr) = 0;
  virtual void ActivateOccluder(int nOccluderIndex, bool bActive) = 0;
  virtual bool IsOccluded(const Vector &vecAbsMins, const Vector &vecAbsMaxs) = 0;
  virtual void *SaveAllocMemory(size_t num, size_t size) = 0;
  virtual void SaveFreeMemory(void *pSaveMem) = 0;
  virtual INetChannelInfo *GetNetChannelInfo() = 0;
  virtual void DebugDrawPhysCollide(const CPhysCollide *pCollide, IMaterial *pMaterial, const matrix3x4_t &transform,
                                    const color32 &color) = 0;
  virtual void CheckPoint(const char *pName) = 0;
  virtual void DrawPortals() = 0;
  virtual bool IsPlayingDemo() = 0;
  virtual bool IsRecordingDemo() = 0;
  virtual bool IsPlayingTimeDemo() = 0;
  virtual int GetDemoRecordingTick() = 0;
  virtual int GetDemoPlaybackTick() = 0;
  virtual int GetDemoPlaybackStartTick() = 0;
  virtual float GetDemoPlaybackTimeScale() = 0;
  virtual int GetDemoPlaybackTotalTicks() = 0;
  virtual bool IsPaused() = 0;
  virtual float GetTimescale() const = 0;
  virtual bool IsTakingScreenshot() = 0;
  virtual bool IsGVTV() = 0;
  virtual bool IsLevelMainMenuBackground() = 0;
  virtual void GetMainMenuBackgroundName(char *dest, int destlen) = 0;
  virtual void SetOcclusionParameters(const OcclusionParams_t &params) = 0;
  virtual void GetUILanguage(char *dest, int destlen) = 0;
  virtual int IsSkyboxVisibleFromPoint(const Vector &vecPoint) = 0;
  virtual const char *GetMapEntitiesString() = 0;
  virtual bool IsInEditMode() = 0;
  virtual float GetScreenAspectRatio(int viewportWidth, int viewportHeight) = 0;
  virtual bool RefreshPlatformLogin(const char *password, bool isSecure) = 0;
  virtual bool ProcessPlatformCall() = 0;
  virtual unsigned int GetEngineBuildNumber() = 0;
  virtual const char *GetProductVersionString() = 0;
  virtual void GrabPreColorCorrectedFrame(int x, int y, int width, int height) = 0;
  virtual bool IsForgelRunning() = 0;
  virtual void ExecuteClientCmd(const char *szCmdString) = 0;
  virtual bool MapHasHDRLighting() = 0;
  virtual int GetAppID() = 0;
  virtual Vector GetLightForPointFast(const Vector &pos, bool bClamp) = 0;
  virtual void ClientCmd_Unrestricted(const char *szCmdString) = 0;
  virtual void SetRestrictServerCommands(bool bRestrict) = 0;
  virtual void SetRestrictClientCommands(bool bRestrict) = 0;
  virtual void SetOverlayBindProxy(int iOverlayID, void *pBindProxy) = 0;
  virtual bool CopyFrameBufferToMaterial(const char *pMaterialName) = 0;
  virtual void ReadConfiguration(int iController, bool readDefault) = 0;
  virtual bool MapLoadFailed() = 0;
  virtual void SetMapLoadFailed(bool bState) = 0;
  virtual bool IsLowViolence() = 0;
  virtual const char *GetMostRecentSaveGame(bool bEnsureExists = false) = 0;
  virtual void SetMostRecentSaveGame(const char *lpszFilename) = 0;
  virtual void StartXboxExitingProcess() = 0;
  virtual bool IsSaveInProgress() = 0;
  virtual bool IsAutoSaveInProgress() = 0;
  virtual void OnStorageDeviceAttached(int iController) = 0;
  virtual void OnStorageDeviceDetached(int iController) = 0;
  virtual const char *GetSaveDirName() = 0;
  virtual void WriteScreenshot(const char *pFilename) = 0;
  virtual void ResetDemoInterpolation() = 0;
  virtual int GetActiveSplitScreenPlayerSlot() = 0;
  virtual int SetActiveSplitScreenPlayerSlot(int slot) = 0;
  virtual bool SetLocalPlayerIsResolvable(const char *pchContext, int nLine, bool bResolvable) = 0;
  virtual bool IsLocalPlayerResolvable() = 0;
  virtual int GetSplitScreenPlayer(int nSlot) = 0;
  virtual bool IsSplitScreenActive() = 0;
  virtual bool IsValidSplitScreenSlot(int nSlot) = 0;
  virtual int FirstValidSplitScreenSlot() = 0;
  virtual int NextValidSplitScreenSlot(int nPreviousSlot) = 0;
  virtual void *GetSinglePlayerSharedMemorySpace(const char *szName, int ent_num = -1) = 0;
  virtual void ComputeLightingCube(const Vector &pt, bool bClamp, Vector *pBoxColors) = 0;
  virtual void RegisterDemoCustomDataCallback(const char *szCallbackSaveID, pfnDemoCustomDataCallback pCallback) = 0;
  virtual void RecordDemoCustomData(pfnDemoCustomDataCallback pCallback, const void *pData, size_t iDataLength) = 0;
  virtual void SetPitchScale(float flPitchScale) = 0;
  virtual float GetPitchScale() = 0;
  virtual bool LoadMovieTool() = 0;
  virtual void UnloadMovieTool() = 0;
  virtual void SetLeafFlag(int nLeafIndex, int nFlagBits) = 0;
  virtual void RecalculateBSPLeafFlags() = 0;
  virtual bool DSPGetCurrentDASRoomNew() = 0;
  virtual bool DSPGetCurrentDASRoomChanged() = 0;
  virtual bool DSPGetCurrentDASRoomSkyAbove() = 0;
  virtual float DSPGetCurrentDASRoomSkyPercent() = 0;
  virtual void SetMixGroupOfCurrentMixer(const char *szgroupname, const char *szparam, float val, int setMixerType) = 0;
  virtual int GetMixLayerIndex(const char *szmixlayername) = 0;
  virtual void SetMixLayerLevel(int index, float level) = 0;
  virtual int GetMixGroupIndex(const char *pMixGroupName) = 0;
  virtual void SetMixLayerTriggerFactor(const char *pMixLayerName, const char *pMixGroupName, float flFactor) = 0;
  virtual void SetMixLayerTriggerFactor(int nMixLayerIndex, int nMixGroupIndex, float flFactor) = 0;
  virtual bool IsCreatingReslist() = 0;
  virtual bool IsCreatingXboxReslist() = 0;
  virtual void SetTimescale(float flTimescale) = 0;
  virtual void SetGamestatsData(CGamestatsData *pGamestatsData) = 0;
  virtual CGamestatsData *GetGamestatsData() = 0;
  virtual const char *Key_LookupBindingEx(const char *pBinding, int iUserId = -1, int iStartCount = 0,
                                          int iAllowJoystick = -1) = 0;
  virtual int Key_CodeForBinding(const char *pBinding, int iUserId = -1, int iStartCount = 0,
                                 int iAllowJoystick = -1) = 0;
  virtual void UpdateDAndELights() = 0;
  virtual int GetBugSubmissionCount() const = 0;
  virtual void ClearBugSubmissionCount() = 0;
  virtual bool DoesLevelContainWater() const = 0;
  virtual float GetServerSimulationFrameTime() const = 0;
  virtual void SolidMoved(IClientEntity *pSolidEnt, ICollideable *pSolidCollide, const Vector *pPrevAbsOrigin,
                          bool accurateBboxTriggerChecks) = 0;
  virtual void TriggerMoved(IClientEntity *pTriggerEnt, bool accurateBboxTriggerChecks) = 0;
  virtual void ComputeLeavesConnected(const Vector &vecOrigin, int nCount, const int *pLeafIndices,
                                      bool *pIsConnected) = 0;
  virtual bool IsInCommentaryMode() = 0;
  virtual void SetBlurFade(float amount) = 0;
  virtual bool IsTransitioningToLoad() = 0;
  virtual void SearchPathsChangedAfterInstall() = 0;
  virtual void ConfigureSystemLevel(int nCPULevel, int nGPULevel) = 0;
  virtual void SetConnectionPassword(const char *pchCurrentPW) = 0;
  virtual PlexoAPIContext_t *GetPlexoAPIContext() = 0;
  virtual void SubmitStatRecord(const char *szMapName, unsigned int uiBlobVersion, unsigned int uiBlobSize,
                                const void *pvBlob) = 0;
  virtual void ServerCmdKeyValues(KeyValues *pKeyValues) = 0;
  virtual bool SpherePaintSurface(const model_t *pModel, const Vector &, unsigned char, float, float) = 0;
  virtual bool HasPaintmap() = 0;
  virtual void EnablePaintmapRender() = 0;
  virtual void SphereTracePaintSurface(const model_t *pModel, const Vector &, const Vector &, float,
                                       void *pColors) = 0;
  virtual void RemoveAllPaint() = 0;
  virtual void PaintAllSurfaces(unsigned char color) = 0;
  virtual void RemovePaint(const model_t *pModel) = 0;
  virtual bool IsActiveApp() = 0;
  virtual bool IsClientLocalToActiveServer() = 0;
  virtual void TickProgressBar() = 0;
  virtual InputContextHandle_t GetInputContext(int id) = 0;
  virtual void GetStartupImage(char *pOutBuffer, int nOutBufferSize) = 0;
  virtual bool IsUsingLocalNetworkBackdoor() = 0;
  virtual bool SaveGame(const char *pSaveFilename, bool bIsXSave, char *pOutName, int nOutNameSize, char *pOutComment,
                        int nOutCommentSize) = 0;
  virtual int GetMemoryUsageList(MemoryUsageRecord_t **ppList) = 0;
  virtual bool IsHostMapLoadFailed() = 0;
  virtual int GetLastAcknowledgedCommand() = 0;
  virtual void ConsoleSystemHook() = 0;
  virtual void FinishAsyncSave() = 0;
  virtual int GetCurrentServerTick() = 0;
  virtual const char *GetModDirectory() = 0;
  virtual void PurgeSoundsForLanguageChange() = 0;
  virtual bool IsSaveWriteInProgress() = 0;
  virtual bool ReservedAlwaysFalse() = 0;

protected:
  ~IVEngineClient() = default;
};
