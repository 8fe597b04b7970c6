// Engine-server operations on the world and engine states: transmission
// visibility, areas and portals, save-game hooks, title texts, the log,
// spatial links, transmit bits, pure-server rules, change infos, paint,
// pause and time scale, and the flags the server library sets.
#include "vengineserver_local.h"

#include "baseclient.h"
#include "server.h"
#include "sv_client.h"
#include "sv_edict.h"
#include "sv_log.h"
#include "sv_vis.h"
#include "vengineserver.h"
#include "vengineserver_neighbours.h"

#include "basis0/dbg.h"
#include "client/clientframe.h"
#include "cmodel/cmodel.h"
#include "cmodel/spatialpartition.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/hunk.h"
#include "host/mapreslistgenerator.h"
#include "mathlib/vplane.h"
#include "networktables/localnetworkbackdoor.h"
#include "saverestore/saverestore_iface.h"
#include "sv_cvars.h"

#include <algorithm>
#include <cfloat>

namespace {

CGamestatsData *s_pGamestatsData = nullptr;
bool s_bNoClipEnabled = false;
bool s_bDedicatedServerBenchmarkMode = false;

bool IsBadName(const char *pName) { return static_cast<signed char>(pName[0]) <= 32; }

} // namespace

bool SV_NoClipEnabled() { return s_bNoClipEnabled; }
bool SV_IsDedicatedServerBenchmarkMode() { return s_bDedicatedServerBenchmarkMode; }

void CVEngineServer::ResetPVS(unsigned char *pPVS, int nPVSSize) { SV_ResetPVS(pPVS, nPVSSize); }

void CVEngineServer::AddOriginToPVS(const Vector &origin) { SV_AddOriginToFatVisibility(origin); }

void CVEngineServer::SetAreaPortalState(int portalNumber, int isOpen) {
  CM_SetAreaPortalState(portalNumber, isOpen);
}

bool CVEngineServer::CheckHeadnodeVisible(int nodeNum, const unsigned char *pPVS, int nPVSLength) {
  return CM_HeadnodeVisible(nodeNum, pPVS, nPVSLength);
}

bool CVEngineServer::CheckAreasConnected(int area1, int area2) { return CM_AreasConnected(area1, area2); }

int CVEngineServer::GetArea(const Vector &origin) { return CM_LeafArea(CM_PointLeafnum(origin)); }

int CVEngineServer::GetAreaBits(int area, unsigned char *pBits, int nLength) {
  return CM_WriteAreaBits(pBits, nLength, area);
}

bool CVEngineServer::GetAreaPortalPlane(const Vector &viewOrigin, int portalKey, VPlane *pPlane) {
  return CM_GetAreaPortalPlane(viewOrigin, portalKey, pPlane);
}

bool CVEngineServer::LoadGameState(const char *pMapName, bool bCreatePlayers) {
  return SaveRestore_LoadGameState(pMapName, bCreatePlayers);
}

void CVEngineServer::LoadAdjacentEnts(const char *pOldLevel, const char *pLandmarkName) {
  SaveRestore_LoadAdjacentEnts(pOldLevel, pLandmarkName);
}

void CVEngineServer::ClearSaveDir() { SaveRestore_ClearSaveDir(); }

const char *CVEngineServer::GetMapEntitiesString() { return CM_EntityString(); }

client_textmessage_t *CVEngineServer::TextMessageGet(const char *pName) { return ::TextMessageGet(pName); }

void CVEngineServer::LogPrint(const char *pText) { SV_LogPrint(pText); }

bool CVEngineServer::IsLogEnabled() { return SV_LogIsEnabled(); }

void CVEngineServer::SolidMoved(edict_t *pSolidEnt, ICollideable *pSolidCollide, const Vector *pPrevAbsOrigin,
                                bool bTestSurroundingBoundsOnly) {
  SV_SolidMoved(pSolidEnt, pSolidCollide, pPrevAbsOrigin, bTestSurroundingBoundsOnly);
}

void CVEngineServer::TriggerMoved(edict_t *pTriggerEnt, bool bTestSurroundingBoundsOnly) {
  SV_TriggerMoved(pTriggerEnt, bTestSurroundingBoundsOnly);
}

ISpatialPartition *CVEngineServer::CreateSpatialPartition(const Vector &worldMin, const Vector &worldMax) {
  return ::CreateSpatialPartition(worldMin, worldMax);
}

void CVEngineServer::DestroySpatialPartition(ISpatialPartition *pPartition) {
  ::DestroySpatialPartition(pPartition);
}

void CVEngineServer::DrawMapToScratchPad(IScratchPad3D *pPad, uint32_t) { R_DrawWorldToScratchPad(pPad); }

const CBitVec<MAX_EDICTS> *CVEngineServer::GetEntityTransmitBitsForClient(int clientIndex) {
  if (clientIndex < 0 || clientIndex >= sv.GetClientCount())
    return nullptr;
  CGameClient *pClient = static_cast<CGameClient *>(sv.GetClient(clientIndex));
  CClientFrame *pFrame = pClient->GetClientFrame(pClient->m_nDeltaTick, true);
  return pFrame ? &pFrame->m_TransmitBits : nullptr;
}

bool CVEngineServer::IsPaused() { return sv.IsPaused(); }

float CVEngineServer::GetTimescale() const { return host_timescale.GetFloat() * sv.GetTimescale(); }

void CVEngineServer::ForceExactFile(const char *pFileName) {
  if (IsBadName(pFileName)) {
    Host_Error("Bad string: %s", pFileName);
    return;
  }
  PureServer_ForceFile(pFileName, 1);
}

void CVEngineServer::ForceModelBounds(const char *pModelName, const Vector &mins, const Vector &maxs) {
  if (IsBadName(pModelName)) {
    Host_Error("Bad string: %s", pModelName);
    return;
  }
  PureServer_ForceModelBounds(pModelName, mins, maxs);
}

void CVEngineServer::ForceSimpleMaterial(const char *pFileName) {
  if (IsBadName(pFileName)) {
    Host_Error("Bad string: %s", pFileName);
    return;
  }
  PureServer_ForceFile(pFileName, 2);
}

void CVEngineServer::ClearSaveDirAfterClientLoad() { SaveRestore_ClearSaveDirAfterClientLoad(); }

bool CVEngineServer::IsInCommentaryMode() { return mapCommentaryMode; }

bool CVEngineServer::IsLevelMainMenuBackground() { return sv.IsLevelMainMenuBackground(); }

void CVEngineServer::SetAreaPortalStates(const int *pPortalNumbers, const int *pIsOpen, int nPortals) {
  CM_SetAreaPortalStates(pPortalNumbers, pIsOpen, nPortals);
}

void CVEngineServer::NotifyEdictFlagsChange(int iEdict) {
  if (g_pLocalNetworkBackdoor && iEdict >= 0 && iEdict < sv.num_edicts &&
      (EDICT_NUM(iEdict)->m_fStateFlags & FL_EDICT_DONTSEND))
    g_pLocalNetworkBackdoor->QueueDormantCheck(iEdict);
}

const CCheckTransmitInfo *CVEngineServer::GetPrevCheckTransmitInfo(edict_t *pPlayerEdict) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pPlayerEdict);
  if (!pClient)
    Error("Invalid client specified in GetPrevCheckTransmitInfo\n");
  return GameClient_PrevCheckTransmitInfo(pClient);
}

CSharedEdictChangeInfo *CVEngineServer::GetSharedEdictChangeInfo() { return SV_GetSharedEdictChangeInfo(); }

void CVEngineServer::AllowImmediateEdictReuse() { ED_AllowImmediateReuse(); }

bool CVEngineServer::IsInternalBuild() { return false; }

IChangeInfoAccessor *CVEngineServer::GetChangeAccessor(const edict_t *pEdict) { return ChangeInfoOf(pEdict); }

const char *CVEngineServer::GetMostRecentlyLoadedFileName() {
  return saverestore ? saverestore->GetMostRecentlyLoadedFileName() : "";
}

const char *CVEngineServer::GetSaveFileName() { return SaveRestore_GetSaveFileName(); }

int CVEngineServer::GetAppID() { return EngineClient_GetAppID(); }

bool CVEngineServer::IsLowViolence() { return Host_IsLowViolence(); }

void CVEngineServer::SetDedicatedServerBenchmarkMode(bool bBenchmarkMode) {
  s_bDedicatedServerBenchmarkMode = bBenchmarkMode;
  if (bBenchmarkMode)
    sv_stressbots.SetValue(1);
}

bool CVEngineServer::IsOverrideLoadGameEntsOn() { return SaveRestore_IsOverrideLoadGameEntsOn(); }

void CVEngineServer::ForceFlushEntity(int iEntity) {
  if (g_pLocalNetworkBackdoor)
    g_pLocalNetworkBackdoor->DropEntity(iEntity);
}

ISPSharedMemory *CVEngineServer::GetSinglePlayerSharedMemorySpace(const char *pName, int entNum) {
  return SaveRestore_GetSinglePlayerSharedMemorySpace(pName, entNum);
}

void *CVEngineServer::AllocLevelStaticData(size_t nBytes) {
  return Hunk_AllocName(static_cast<int>(nBytes), "AllocLevelStaticData", false);
}

int CVEngineServer::GetClusterCount() { return CM_NumClusters(); }

int CVEngineServer::GetAllClusterBounds(ClusterBounds_t *pBounds, int nMaxBounds) {
  const int clusters = CM_NumClusters();
  const int leaves = WorldLeafCount();
  if (clusters <= 0 || leaves <= 0)
    return 0;
  const int count = nMaxBounds < clusters ? nMaxBounds : clusters;
  for (int i = 0; i < count; ++i) {
    pBounds[i].mins = Vector(FLT_MAX, FLT_MAX, FLT_MAX);
    pBounds[i].maxs = Vector(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  }
  for (int leaf = 0; leaf < leaves; ++leaf) {
    Vector centre, half;
    bool bSolid = true;
    int cluster = -1;
    WorldLeafBounds(leaf, centre, half, bSolid, cluster);
    if (bSolid || cluster < 0 || cluster >= count)
      continue;
    ClusterBounds_t &box = pBounds[cluster];
    for (int axis = 0; axis < 3; ++axis) {
      box.mins[axis] = std::min(box.mins[axis], centre[axis] - half[axis]);
      box.maxs[axis] = std::max(box.maxs[axis], centre[axis] + half[axis]);
    }
  }
  return clusters;
}

bool CVEngineServer::IsCreatingReslist() { return MapReslistGenerator().IsEnabled(); }

bool CVEngineServer::IsCreatingXboxReslist() { return MapReslistGenerator().IsEnabled(); }

bool CVEngineServer::IsDedicatedServerForXbox() { return false; }

void CVEngineServer::Pause(bool bPause, bool bForce) {
  const bool bForced = bForce && sv_pausable.GetInt() == 0;
  if (bForced)
    sv_pausable.SetValue(1);
  sv.SetPaused(bPause);
  if (bForced)
    sv_pausable.SetValue(0);
}

void CVEngineServer::SetTimescale(float flTimescale) { sv.SetTimescale(flTimescale); }

void CVEngineServer::SetGamestatsData(CGamestatsData *pData) { s_pGamestatsData = pData; }

CGamestatsData *CVEngineServer::GetGamestatsData() { return s_pGamestatsData; }

void CVEngineServer::HostValidateSession() {}

void CVEngineServer::RefreshScreenIfNecessary() {}

bool CVEngineServer::HasPaintmap() { return CM_HasPaintmap(); }

bool CVEngineServer::SpherePaintSurface(const model_t *pModel, const Vector &centre, float flRadius,
                                        unsigned char colour, float flStrength) {
  return Paint_SphereSurface(pModel, centre, flRadius, colour, flStrength);
}

void CVEngineServer::SphereTracePaintSurface(const model_t *pModel, const Vector &centre,
                                             const Vector &normal, float flRadius,
                                             CUtlVector<unsigned char> &colours) {
  Paint_SphereTraceSurface(pModel, centre, normal, flRadius, colours);
}

void CVEngineServer::RemoveAllPaint() { Paint_RemoveAll(); }

void CVEngineServer::PaintAllSurfaces(unsigned char colour) { Paint_PaintAllSurfaces(colour); }

void CVEngineServer::RemovePaint(const model_t *pModel) { Paint_Remove(pModel); }

bool CVEngineServer::IsActiveApp() { return EngineClient_IsActiveApp(); }

void CVEngineServer::SetNoClipEnabled(bool bEnabled) { s_bNoClipEnabled = bEnabled; }

void CVEngineServer::GetPaintmapDataRLE(CUtlVector<uint32_t> &data) { Paint_GetMapDataRLE(data); }

void CVEngineServer::LoadPaintmapDataRLE(const CUtlVector<uint32_t> &data) { Paint_LoadMapDataRLE(data); }
