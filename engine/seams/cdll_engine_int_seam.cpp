// Stands in for the engine-client interface's operations whose owners are not built yet (renderer, world
// queries, sound, saves, key bindings, tools, platform): nothing loaded, nothing playing, nothing to
// report.
#include "client/cdll_engine_int.h"

#include "mathlib/vmatrix.h"

int CEngineClient::GetIntersectingSurfaces(const model_t *, const Vector &, float, bool, SurfInfo *, int) { return 0; }
Vector CEngineClient::GetLightForPoint(const Vector &, bool) { return Vector(0, 0, 0); }
IMaterial * CEngineClient::TraceLineMaterialAndLighting(const Vector &, const Vector &, Vector &, Vector &) { return nullptr; }
const char * CEngineClient::ParseFile(const char *, char *, int) { return nullptr; }
bool CEngineClient::CopyLocalFile(const char *, const char *) { return false; }
void CEngineClient::GetScreenSize(int &, int &) {}
client_textmessage_t * CEngineClient::TextMessageGet(const char *) { return nullptr; }
bool CEngineClient::Con_IsVisible() { return false; }
const model_t * CEngineClient::LoadModel(const char *, bool) { return nullptr; }
CSentence * CEngineClient::GetSentence(CAudioSource *) { return nullptr; }
float CEngineClient::GetSentenceLength(CAudioSource *) { return 0; }
bool CEngineClient::IsStreaming(CAudioSource *) const { return false; }
const char * CEngineClient::Key_LookupBinding(const char *) { return nullptr; }
const char * CEngineClient::Key_BindingForKey(int) { return nullptr; }
void CEngineClient::StartKeyTrapMode() {}
bool CEngineClient::CheckDoneKeyTrapping(int &) { return false; }
bool CEngineClient::IsDrawingLoadingImage() { return false; }
void CEngineClient::HideLoadingPlaque() {}
void CEngineClient::Con_NPrintf(int, const char *, ...) {}
void CEngineClient::Con_NXPrintf(const con_nprint_s *, const char *, ...) {}
bool CEngineClient::CullBox(const Vector &, const Vector &) { return false; }
void CEngineClient::Sound_ExtraUpdate() {}
const VMatrix & CEngineClient::WorldToScreenMatrix() { return g_IdentityVMatrix; }
const VMatrix & CEngineClient::WorldToViewMatrix() { return g_IdentityVMatrix; }
int CEngineClient::GameLumpVersion(int) const { return 0; }
int CEngineClient::GameLumpSize(int) const { return 0; }
bool CEngineClient::LoadGameLump(int, void *, int) { return false; }
int CEngineClient::LevelLeafCount() const { return 0; }
ISpatialQuery * CEngineClient::GetBSPTreeQuery() { return nullptr; }
void CEngineClient::LinearToGamma(float *, float *) {}
float CEngineClient::LightStyleValue(int) { return 0; }
void CEngineClient::ComputeDynamicLighting(const Vector &, const Vector *, Vector &) {}
void CEngineClient::GetAmbientLightColor(Vector &) {}
int CEngineClient::GetDXSupportLevel() { return 0; }
void CEngineClient::Mat_Stub(IMaterialSystem *) {}
void * CEngineClient::GetVoiceTweakAPI() { return nullptr; }
void CEngineClient::EngineStats_BeginFrame() {}
bool CEngineClient::DoesBoxTouchAreaFrustum(const Vector &, const Vector &, int) { return false; }
int CEngineClient::GetFrustumList(Frustum_t **, int) { return 0; }
bool CEngineClient::ShouldUseAreaFrustum(int) { return false; }
int CEngineClient::SentenceGroupPick(int, char *, int) { return 0; }
int CEngineClient::SentenceGroupPickSequential(int, char *, int, int, int) { return 0; }
int CEngineClient::SentenceIndexFromName(const char *) { return -1; }
const char * CEngineClient::SentenceNameFromIndex(int) { return nullptr; }
int CEngineClient::SentenceGroupIndexFromName(const char *) { return 0; }
const char * CEngineClient::SentenceGroupNameFromIndex(int) { return nullptr; }
float CEngineClient::SentenceLength(int) { return 0; }
void CEngineClient::ComputeLighting(const Vector &, const Vector *, bool, Vector &, Vector *) {}
void CEngineClient::ActivateOccluder(int, bool) {}
bool CEngineClient::IsOccluded(const Vector &, const Vector &) { return false; }
void * CEngineClient::SaveAllocMemory(size_t, size_t) { return nullptr; }
void CEngineClient::SaveFreeMemory(void *) {}
void CEngineClient::DebugDrawPhysCollide(const CPhysCollide *, IMaterial *, const matrix3x4_t &, const color32 &) {}
void CEngineClient::CheckPoint(const char *) {}
void CEngineClient::DrawPortals() {}
bool CEngineClient::IsTakingScreenshot() { return false; }
bool CEngineClient::IsLevelMainMenuBackground() { return false; }
void CEngineClient::SetOcclusionParameters(const OcclusionParams_t &) {}
bool CEngineClient::IsInEditMode() { return false; }
float CEngineClient::GetScreenAspectRatio(int, int) { return 0; }
void CEngineClient::GrabPreColorCorrectedFrame(int, int, int, int) {}
bool CEngineClient::IsForgelRunning() { return false; }
bool CEngineClient::MapHasHDRLighting() { return false; }
int CEngineClient::GetAppID() { return 0; }
Vector CEngineClient::GetLightForPointFast(const Vector &, bool) { return Vector(0, 0, 0); }
void CEngineClient::SetOverlayBindProxy(int, void *) {}
void CEngineClient::ReadConfiguration(int, bool) {}
bool CEngineClient::IsLowViolence() { return false; }
const char * CEngineClient::GetMostRecentSaveGame(bool) { return nullptr; }
void CEngineClient::SetMostRecentSaveGame(const char *) {}
bool CEngineClient::IsSaveInProgress() { return false; }
bool CEngineClient::IsAutoSaveInProgress() { return false; }
void CEngineClient::OnStorageDeviceAttached(int) {}
void CEngineClient::OnStorageDeviceDetached(int) {}
const char * CEngineClient::GetSaveDirName() { return nullptr; }
void CEngineClient::WriteScreenshot(const char *) {}
void * CEngineClient::GetSinglePlayerSharedMemorySpace(const char *, int) { return nullptr; }
void CEngineClient::ComputeLightingCube(const Vector &, bool, Vector *) {}
void CEngineClient::SetPitchScale(float) {}
float CEngineClient::GetPitchScale() { return 0; }
bool CEngineClient::LoadMovieTool() { return false; }
void CEngineClient::UnloadMovieTool() {}
void CEngineClient::SetLeafFlag(int, int) {}
void CEngineClient::RecalculateBSPLeafFlags() {}
bool CEngineClient::DSPGetCurrentDASRoomNew() { return false; }
bool CEngineClient::DSPGetCurrentDASRoomChanged() { return false; }
bool CEngineClient::DSPGetCurrentDASRoomSkyAbove() { return false; }
float CEngineClient::DSPGetCurrentDASRoomSkyPercent() { return 0; }
void CEngineClient::SetMixGroupOfCurrentMixer(const char *, const char *, float, int) {}
int CEngineClient::GetMixLayerIndex(const char *) { return 0; }
void CEngineClient::SetMixLayerLevel(int, float) {}
int CEngineClient::GetMixGroupIndex(const char *) { return 0; }
void CEngineClient::SetMixLayerTriggerFactor(const char *, const char *, float) {}
void CEngineClient::SetMixLayerTriggerFactor(int, int, float) {}
bool CEngineClient::IsCreatingReslist() { return false; }
bool CEngineClient::IsCreatingXboxReslist() { return false; }
void CEngineClient::SetTimescale(float) {}
void CEngineClient::SetGamestatsData(CGamestatsData *) {}
CGamestatsData * CEngineClient::GetGamestatsData() { return nullptr; }
const char * CEngineClient::Key_LookupBindingEx(const char *, int, int, int) { return nullptr; }
int CEngineClient::Key_CodeForBinding(const char *, int, int, int) { return 0; }
int CEngineClient::GetBugSubmissionCount() const { return 0; }
void CEngineClient::ClearBugSubmissionCount() {}
bool CEngineClient::DoesLevelContainWater() const { return false; }
float CEngineClient::GetServerSimulationFrameTime() const { return 0; }
void CEngineClient::SolidMoved(IClientEntity *, ICollideable *, const Vector *, bool) {}
void CEngineClient::TriggerMoved(IClientEntity *, bool) {}
void CEngineClient::ComputeLeavesConnected(const Vector &, int, const int *, bool *) {}
bool CEngineClient::IsInCommentaryMode() { return false; }
bool CEngineClient::IsTransitioningToLoad() { return false; }
void CEngineClient::ConfigureSystemLevel(int, int) {}
bool CEngineClient::SpherePaintSurface(const model_t *, const Vector &, unsigned char, float, float) { return false; }
bool CEngineClient::HasPaintmap() { return false; }
void CEngineClient::SphereTracePaintSurface(const model_t *, const Vector &, const Vector &, float, void *) {}
void CEngineClient::RemoveAllPaint() {}
void CEngineClient::PaintAllSurfaces(unsigned char) {}
void CEngineClient::RemovePaint(const model_t *) {}
bool CEngineClient::IsActiveApp() { return false; }
bool CEngineClient::IsClientLocalToActiveServer() { return false; }
void CEngineClient::TickProgressBar() {}
InputContextHandle_t CEngineClient::GetInputContext(int) { return nullptr; }
bool CEngineClient::SaveGame(const char *, bool, char *, int, char *, int) { return false; }
bool CEngineClient::IsHostMapLoadFailed() { return false; }
void CEngineClient::ConsoleSystemHook() {}
void CEngineClient::FinishAsyncSave() {}
void CEngineClient::PurgeSoundsForLanguageChange() {}
bool CEngineClient::IsSaveWriteInProgress() { return false; }
