// The client library's interfaces as the engine reaches them through the
// library's CreateInterface: the client game ("VClient016") and its render
// targets ("ClientRenderTargets001"). Singletons owned by the client
// library; the engine keeps the pointers and never frees them. Main thread
// only.
#pragma once

#include "basis1/interface.h"

#define CLIENT_DLL_INTERFACE_VERSION "VClient016"
#define CLIENTRENDERTARGETS_INTERFACE_VERSION "ClientRenderTargets001"
#define CLIENT_DLL_SHARED_APPSYSTEMS "VClientDllSharedAppSystems001"

class CGlobalVarsBase;
class ClientClass;
class bf_read;
class bf_write;
class QAngle;

// Where the engine is in its frame when it notifies the client library.
enum ClientFrameStage_t {
  FRAME_UNDEFINED = -1,
  FRAME_START = 0,
  FRAME_NET_UPDATE_START = 1,            // an entity update begins
  FRAME_NET_UPDATE_POSTDATAUPDATE_START, // its fields are decoded, post-data-update calls follow
  FRAME_NET_UPDATE_POSTDATAUPDATE_END,
  FRAME_NET_UPDATE_END,
  FRAME_RENDER_START,
  FRAME_RENDER_END,
};

class IBaseClientDLL {
public:
  // Called right after the library loads, with the application-system
  // factory and the engine's global variables.
  virtual bool Connect(CreateInterfaceFn appSystemFactory, CGlobalVarsBase *pGlobals) = 0;
  virtual void Disconnect() = 0;
  // Starts the library with the engine's factory.
  virtual int Init(CreateInterfaceFn appSystemFactory, CGlobalVarsBase *pGlobals) = 0;
  virtual void PostInit() = 0;
  virtual void Shutdown() = 0;

  // A level's entities are about to arrive; the map's name.
  virtual void LevelInitPreEntity(const char *pMapName) = 0;
  // The library's networked classes, a list the library owns.
  virtual ClientClass *GetAllClasses() = 0;
  // A string table the engine does not keep for itself was created.
  virtual void InstallStringTableCallback(const char *pTableName) = 0;
  virtual void FrameStageNotify(ClientFrameStage_t stage) = 0;

  // The level's entities arrived (end of the sign-on) / the level ends.
  virtual void LevelInitPostEntity() = 0;
  virtual void LevelShutdown() = 0;
  // The HUD: the video mode was set up, input is due (whether the client is
  // connected), the frame's update (whether the HUD is active), a text.
  virtual void HudVidInit() = 0;
  virtual void HudProcessInput(bool bActive) = 0;
  virtual void HudUpdate(bool bActive) = 0;
  virtual void HudText(const char *pText) = 0;
  // A player of an entity index in a split-screen slot starts (true) or
  // stops talking; entity -1 is the local player.
  virtual void VoiceStatus(int entindex, int nSlot, bool bTalking) = 0;
  // The split-screen slots in use changed.
  virtual int OnSplitScreenStateChanged() = 0;
  // The panel the library draws over the whole screen; 0 when none.
  virtual unsigned int GetFullscreenClientDLLVPanel() = 0;
  virtual void SetBlurFade(float flScale) = 0;
  // Whether the engine may take the loading plaque down now.
  virtual bool ShouldHideLoadingPlaque() = 0;
  virtual void SearchPathsChangedAfterInstall() = 0;

  // User commands: builds the command of a sequence number from the input
  // of the last inputSampleTime seconds; an extra mouse sample between
  // ticks; writes command "to" as a delta from command "from" (-1: from
  // nothing) for a split-screen slot, false when it does not fit.
  virtual void CreateMove(int sequence_number, float input_sample_frametime, bool active) = 0;
  virtual void ExtraMouseSample(float frametime, bool active) = 0;
  virtual bool WriteUsercmdDeltaToBuffer(int nSlot, bf_write *buf, int from, int to, bool isnewcommand) = 0;

  // The server's crosshair angle for the local player.
  virtual void SetCrosshairAngle(const QAngle &angle) = 0;
  // A user message of a type number; false when the library cannot
  // dispatch it (the packet is then abandoned).
  virtual bool DispatchUserMessage(int msg_type, bf_read &msg_data) = 0;

  // Demos. Whether a recording may start (else the reason, in up to
  // nLength bytes); a recording started (its base name) and stopped;
  // playback started (the name without extension) and stopped; the HUD
  // reset at the start of every recorded demo.
  virtual bool CanRecordDemo(char *pErrorMsg, int nLength) const = 0;
  virtual void OnDemoRecordStart(const char *pDemoBaseName) = 0;
  virtual void OnDemoRecordStop() = 0;
  virtual void OnDemoPlaybackStart(const char *pDemoBaseName) = 0;
  virtual void OnDemoPlaybackStop() = 0;
  virtual void HudReset() = 0;
  // The user command of a number for a split-screen slot, written into a
  // demo's user-command record and read back from one.
  virtual void EncodeUserCmdToBuffer(int nSlot, bf_write &buf, int slot) = 0;
  virtual void DecodeUserCmdFromBuffer(int nSlot, bf_read &buf, int slot) = 0;

protected:
  ~IBaseClientDLL() = default;
};

class IClientRenderTargets {
public:
  // Creates the game's render targets; the arguments are the material
  // system and its hardware configuration.
  virtual void InitClientRenderTargets(void *pMaterialSystem, void *pHardwareConfig) = 0;
  virtual void ShutdownClientRenderTargets() = 0;

protected:
  ~IClientRenderTargets() = default;
};

// The application systems the client library wants the engine to load and
// share: {module, interface} pairs in load order.
class IClientDLLSharedAppSystems {
public:
  virtual int Count() = 0;
  virtual const char *GetDllName(int nIndex) = 0;
  virtual const char *GetInterfaceName(int nIndex) = 0;

protected:
  ~IClientDLLSharedAppSystems() = default;
};
