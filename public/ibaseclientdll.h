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
