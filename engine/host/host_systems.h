// What the engine frame, the host state machine and the host frame ask of
// systems that are not built yet: the local client and server, demo playback,
// the model cache, the profiler, the tools, the save system, the screen and
// the client library; and what the command system and the server's
// administration commands ask of the server library, the demo recorder and
// the client. Until each system lands and replaces its part with
// direct calls, the answers are "nothing happening", defined in
// seams/host_systems_seam.cpp. Tests install their own object, overriding
// what they steer or watch. Main thread.
#pragma once

#include <cstdint>

class CHostSystems {
public:
  virtual ~CHostSystems() = default;

  // Main window and input.
  virtual void InputSleepUntilInput(int nMaxMilliseconds);

  // Material system, model cache, profiler, file system.
  virtual void ApplyMaterialGameConfig();
  virtual void ModelCacheLock();
  virtual void ModelCacheUnlock();
  virtual void ModelCacheBeginMapLoad();
  virtual void ModelCacheFrameBegin();
  virtual void ProfilerSkippedTime(float flSeconds);
  virtual void ProfilerMarkFrame();
  virtual void FileSystemFinishAllAsync();
  virtual void MaterialDebugEvent(const char *pName);
  virtual bool ToolsMovieToolLoaded();
  virtual void ToolsThink(bool bFinalTick);
  virtual void ToolsSetClientReady(bool bReady);

  // Demo playback and recording.
  virtual bool DemoIsPlayingBack();
  virtual bool DemoIsPlaybackPaused();
  virtual bool DemoIsPlayingTimeDemo();
  virtual bool DemoIsFastForwarding();
  virtual float DemoPlaybackTimeScale();
  virtual void StopMovieRecording();
  // Writes an executed console command into the demo being recorded.
  virtual void DemoRecordCommand(const char *pCommandLine);

  // The server library and the local server.
  virtual bool ServerLibraryLoaded();
  // The local server's player slots; 0 without a local server.
  virtual int LocalServerMaxClients();
  virtual bool ServerIsDedicatedBenchmark();
  virtual int ServerTickCount();
  virtual float ServerTimeScale();
  virtual int ServerMaxClients();
  virtual int ServerActiveEdictCount();
  virtual bool ServerStartedFromSave();
  virtual bool ServerAnyClientFullyActive();
  virtual bool ServerAnyClientConnected();
  virtual void RelayServerFrame();
  virtual bool ServerGameInit();
  virtual void ServerGameShutdown();
  virtual void ServerPluginsLevelShutdown();
  virtual void ServerPreLoadSave(const char *pSave, bool bServerActive);
  virtual void ServerClearReservation();

  // The local client and the client library.
  virtual int ClientTickCount();
  virtual int ClientMaxClients();
  virtual float ClientTickRemainder();
  virtual void ClientSetTiming(float flRemainder, float flFrameTime);
  virtual float ClientTime();
  virtual float ClientFrameTime();
  virtual void ClientSetInSimulation(bool bInSimulation);
  virtual float ClientAdjustFrameTime(float flFrameTime); // clock drift
  virtual void ClientFrameStageStart();
  virtual void ClientSetSampleTime(float flFrameTime);
  virtual void ClientProcessInput();
  virtual void ClientMove(float flExtraSampleTime, bool bFinalTick);
  virtual void ClientPrediction();
  virtual void ClientExtraMouseUpdate(float flFrameTime);
  virtual void ClientHudUpdate();
  virtual void ClientAddFrameStats(float flDeviation);
  virtual void ClientSetLocalBackdoor();
  // Sends a string command to the server from the active split-screen client.
  virtual void ClientSendStringCmd(const char *pCommand);
  // The client's sound fade: percent, then hold, fade-out and fade-in seconds.
  virtual void ClientStartSoundFade(float flPercent, float flHoldTime, float flFadeOutTime,
                                    float flFadeInTime);

  // Rendering, sound and the save system.
  virtual void ScreenUpdate();
  virtual void SoundSetFrameTime(float flRealTime, float flHostTime);
  virtual void SaveFrameRendered();
  virtual void SaveClearStateFolder();
  virtual bool SaveFileExists(const char *pName);
  virtual bool SaveLoadGame(const char *pName, bool bOption);
  virtual void MapReslistFrame();
  virtual void MapReslistLevelEnded();
  virtual bool MapIsValid(const char *pMapName);
  virtual void LoadingPlaqueShow(const char *pMapName);
};

CHostSystems &HostSystems();
void SetHostSystems(CHostSystems *pSystems); // null restores the stand-in
