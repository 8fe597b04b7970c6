// Stands in for what the engine-server interface and the server frame call of unbuilt systems.
#include "server/vengineserver_neighbours.h"

bool SaveRestore_LoadGameState(const char *, bool) { return false; }
void SaveRestore_LoadAdjacentEnts(const char *, const char *) {}
void SaveRestore_ClearSaveDir() {}
void SaveRestore_ClearSaveDirAfterClientLoad() {}
const char *SaveRestore_GetSaveFileName() { return ""; }
bool SaveRestore_IsOverrideLoadGameEntsOn() { return false; }
void *SaveRestore_AllocMemory(size_t) { return nullptr; }
void SaveRestore_FreeAllMemory() {}
ISPSharedMemory *SaveRestore_GetSinglePlayerSharedMemorySpace(const char *, int) { return nullptr; }

void PureServer_ForceFile(const char *, int) {}
void PureServer_ForceModelBounds(const char *, const Vector &, const Vector &) {}

bool Paint_SphereSurface(const model_t *, const Vector &, float, unsigned char, float) { return false; }
void Paint_SphereTraceSurface(const model_t *, const Vector &, const Vector &, float,
                              CUtlVector<unsigned char> &) {}
void Paint_RemoveAll() {}
void Paint_PaintAllSurfaces(unsigned char) {}
void Paint_Remove(const model_t *) {}
void Paint_GetMapDataRLE(CUtlVector<uint32_t> &) {}
void Paint_LoadMapDataRLE(const CUtlVector<uint32_t> &) {}

client_textmessage_t *TextMessageGet(const char *) { return nullptr; }

int EngineClient_GetAppID() { return 0; }
bool EngineClient_IsActiveApp() { return false; }

void SV_PluginsOnEdictAllocated(edict_t *) {}
void SV_PluginsOnEdictFreed(const edict_t *) {}

void SV_SolidMoved(edict_t *, ICollideable *, const Vector *, bool) {}
void SV_TriggerMoved(edict_t *, bool) {}
void R_DrawWorldToScratchPad(IScratchPad3D *) {}

const CPlexoID *SV_GameServerPlexoID() { return nullptr; }

bool COM_CopyFile(const char *, const char *) { return false; }
bool COM_CompareFileTime(const char *, const char *, int *) { return false; }

bool Collideable_WorldSpaceSurroundingBounds(ICollideable *, Vector &, Vector &) { return false; }

bool EngineMGui_ShouldPause() { return false; }

bool ServerGameClients_EarPosition(edict_t *, Vector &) { return false; }

const CCheckTransmitInfo *GameClient_PrevCheckTransmitInfo(CBaseClient *) { return nullptr; }

int WorldLeafCount() { return 0; }
void WorldLeafBounds(int, Vector &centre, Vector &halfSize, bool &bSolid, int &cluster) {
  centre = halfSize = Vector(0, 0, 0);
  bSolid = true;
  cluster = -1;
}
