// Stands in for the systems behind CHostSystems: nothing happening, no server, tools or renderer.
#include "host/host_systems.h"

namespace {
CHostSystems s_StandIn;
CHostSystems *s_pSystems = &s_StandIn;
} // namespace

CHostSystems &HostSystems() { return *s_pSystems; }
void SetHostSystems(CHostSystems *pSystems) { s_pSystems = pSystems ? pSystems : &s_StandIn; }

void CHostSystems::InputSleepUntilInput(int) {}

void CHostSystems::ApplyMaterialGameConfig() {}
void CHostSystems::ModelCacheLock() {}
void CHostSystems::ModelCacheUnlock() {}
void CHostSystems::ModelCacheBeginMapLoad() {}
void CHostSystems::ModelCacheFrameBegin() {}
void CHostSystems::ProfilerSkippedTime(float) {}
void CHostSystems::ProfilerMarkFrame() {}
void CHostSystems::FileSystemFinishAllAsync() {}
void CHostSystems::MaterialDebugEvent(const char *) {}
bool CHostSystems::ToolsMovieToolLoaded() { return false; }
void CHostSystems::ToolsThink(bool) {}
void CHostSystems::ToolsSetClientReady(bool) {}

bool CHostSystems::ServerIsDedicatedBenchmark() { return false; }
bool CHostSystems::ServerStartedFromSave() { return false; }
void CHostSystems::ServerPreLoadSave(const char *, bool) {}
void CHostSystems::ServerClearReservation() {}

float CHostSystems::ClientAdjustFrameTime(float flFrameTime) { return flFrameTime; }
void CHostSystems::ClientSetSampleTime(float) {}
void CHostSystems::ClientStartSoundFade(float, float, float, float) {}

void CHostSystems::SoundSetFrameTime(float, float) {}
void CHostSystems::SaveFrameRendered() {}
void CHostSystems::SaveClearStateFolder() {}
bool CHostSystems::SaveFileExists(const char *) { return false; }
bool CHostSystems::SaveLoadGame(const char *, bool) { return false; }
void CHostSystems::MapReslistFrame() {}
void CHostSystems::MapReslistLevelEnded() {}
bool CHostSystems::MapIsValid(const char *) { return true; }
void CHostSystems::LoadingPlaqueShow(const char *) {}
