// The engine's interfaces as the server library keeps them: DLLInit fills
// these pointers in table order and every part of the library reaches the
// engine through them. Each is owned by the module that serves it and is
// never freed here; null until DLLInit, and the optional ones may stay null.
#pragma once

#include "basis1/interface.h"

class IVEngineServer;
class IVoiceServer;
class INetworkStringTableContainer;
class IStaticPropMgrServer;
class IUniformRandomStream;
class IEngineSound;
class ISpatialPartition;
class IVModelInfo;
class IEngineTrace;
class CFileLoggingListener;
class IFileSystem;
class IGameEventManager2;
class IDataCache;
class ISoundEmitterSystemBase;
class IUploadGameStats;
class IServerPluginHelpers;
class ISceneFileCache;
class IBlackBox;
class IXboxSystem;
class IScriptVMManager;
class IEngineMGui;
class IServerEngineTools;
class IMenuShellFuncs;
class IVDebugOverlay;

extern IVEngineServer *engine;
extern IVoiceServer *g_pVoiceServer;
extern INetworkStringTableContainer *networkstringtable;
extern IStaticPropMgrServer *staticpropmgr;
extern IUniformRandomStream *g_pEngineRandom;
extern IEngineSound *enginesound;
extern ISpatialPartition *partition;
extern IVModelInfo *modelinfo;
extern IEngineTrace *enginetrace;
extern CFileLoggingListener *g_pFileLoggingListener;
extern IFileSystem *filesystem;
extern IGameEventManager2 *gameeventmanager;
extern IDataCache *datacache;
extern ISoundEmitterSystemBase *soundemitterbase;
extern IUploadGameStats *gamestatsuploader;
extern IServerPluginHelpers *serverpluginhelpers;
extern ISceneFileCache *scenefilecache;
extern IBlackBox *blackboxrecorder;
extern IXboxSystem *xboxsystem;
extern IScriptVMManager *scriptmanager;
extern IEngineMGui *enginemgui;
extern IServerEngineTools *serverenginetools;
extern IMenuShellFuncs *g_pMenuShellFuncs;
extern IVDebugOverlay *debugoverlay;

// The three factories DLLInit was given, for parts that connect late.
extern CreateInterfaceFn g_AppSystemFactory;
extern CreateInterfaceFn g_PhysicsFactory;
extern CreateInterfaceFn g_FileSystemFactory;

// Rows 1-23 of the table, in order; false at the first required interface
// that is missing (the rows before it stay filled).
bool AcquireEngineInterfaces(CreateInterfaceFn appSystemFactory, CreateInterfaceFn fileSystemFactory);
// Row 24, asked last: the debug overlay, which may stay null.
void AcquireDebugOverlay(CreateInterfaceFn appSystemFactory);
// Clears every pointer (library shutdown).
void ForgetEngineInterfaces();
