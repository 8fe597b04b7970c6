// What the engine frame, the host state machine and the host frame ask of
// systems that are not built yet: the local client and server, demo playback,
// the model cache, the profiler, the tools, the save system, the screen and
// the client library. A seam: every answer is "nothing happening" until each
// system lands and replaces its part with direct calls. Tests install their
// own object to steer a frame and watch what it calls. Main thread.
#pragma once

#include <cstdint>

// The timing block the host publishes to the server and the client side.
struct HostGlobalVars_t {
  float realTime = 0.0f;
  int32_t frameCount = 0;
  float absoluteFrameTime = 0.0f;
  float curTime = 0.0f;
  float frameTime = 0.0f;
  int32_t maxClients = 1;
  int32_t tickCount = 0;
  float tickInterval = 0.0f;
  float interpolationAmount = 0.0f;
  int32_t simulatedTicks = 0;
};

class CHostSystems {
public:
  virtual ~CHostSystems() = default;

  // Main window and input.
  virtual void InputSleepUntilInput(int /*nMaxMilliseconds*/) {}

  // Material system, model cache, profiler, file system.
  virtual void ApplyMaterialGameConfig() {}
  virtual void ModelCacheLock() {}
  virtual void ModelCacheUnlock() {}
  virtual void ModelCacheBeginMapLoad() {}
  virtual void ModelCacheFrameBegin() {}
  virtual void ProfilerSkippedTime(float /*flSeconds*/) {}
  virtual void ProfilerMarkFrame() {}
  virtual void FileSystemFinishAllAsync() {}
  virtual void MaterialDebugEvent(const char * /*pName*/) {}
  virtual bool ToolsMovieToolLoaded() { return false; }
  virtual void ToolsThink(bool /*bFinalTick*/) {}
  virtual void ToolsSetClientReady(bool /*bReady*/) {}

  // Demo playback.
  virtual bool DemoIsPlayingBack() { return false; }
  virtual bool DemoIsPlaybackPaused() { return false; }
  virtual bool DemoIsPlayingTimeDemo() { return false; }
  virtual bool DemoIsFastForwarding() { return false; }
  virtual float DemoPlaybackTimeScale() { return 1.0f; }
  virtual void StopMovieRecording() {}

  // The local server.
  virtual bool ServerIsDedicatedBenchmark() { return false; }
  virtual int ServerTickCount() { return 0; }
  virtual float ServerTimeScale() { return 1.0f; }
  virtual int ServerMaxClients() { return 1; }
  virtual int ServerActiveEdictCount() { return 0; }
  virtual bool ServerStartedFromSave() { return false; }
  virtual bool ServerAnyClientFullyActive() { return false; }
  virtual bool ServerAnyClientConnected() { return false; }
  virtual void ServerLogFrame() {}
  virtual void RelayServerFrame() {}
  virtual void ServerPostFrameCallback() {}
  virtual bool ServerGameInit() { return true; }
  virtual void ServerGameShutdown() {}
  virtual void ServerPluginsLevelShutdown() {}
  virtual void ServerPreLoadSave(const char * /*pSave*/, bool /*bServerActive*/) {}
  virtual void ServerClearReservation() {}

  // The local client and the client library.
  virtual int ClientTickCount() { return 0; }
  virtual int ClientMaxClients() { return 1; }
  virtual float ClientTickRemainder() { return 0.0f; }
  virtual void ClientSetTiming(float /*flRemainder*/, float /*flFrameTime*/) {}
  virtual float ClientTime() { return 0.0f; }
  virtual float ClientFrameTime() { return 0.0f; }
  virtual void ClientSetInSimulation(bool /*bInSimulation*/) {}
  virtual float ClientAdjustFrameTime(float flFrameTime) { return flFrameTime; } // clock drift
  virtual void ClientFrameStageStart() {}
  virtual void ClientSetSampleTime(float /*flFrameTime*/) {}
  virtual void ClientProcessInput() {}
  virtual void ClientMove(float /*flExtraSampleTime*/, bool /*bFinalTick*/) {}
  virtual void ClientReadPackets(bool /*bFinalTick*/) {}
  virtual void ClientFrame() {}
  virtual void ClientPrediction() {}
  virtual void ClientExtraMouseUpdate(float /*flFrameTime*/) {}
  virtual void ClientHudUpdate() {}
  virtual void ClientAddFrameStats(float /*flDeviation*/) {}
  virtual void ClientSetLocalBackdoor() {}

  // Rendering, sound and the save system.
  virtual void ScreenUpdate() {}
  virtual void SoundSetFrameTime(float /*flRealTime*/, float /*flHostTime*/) {}
  virtual void SaveFrameRendered() {}
  virtual void SaveClearStateFolder() {}
  virtual bool SaveFileExists(const char * /*pName*/) { return false; }
  virtual bool SaveLoadGame(const char * /*pName*/, bool /*bOption*/) { return false; }
  virtual void MapReslistFrame() {}
  virtual void MapReslistLevelEnded() {}
  virtual bool MapIsValid(const char * /*pMapName*/) { return true; }
  virtual void LoadingPlaqueShow(const char * /*pMapName*/) {}
};

CHostSystems &HostSystems();
void SetHostSystems(CHostSystems *pSystems); // null restores the seam
