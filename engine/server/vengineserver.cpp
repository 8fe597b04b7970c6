// The engine-server object and its registration; map change, precache and
// the visibility queries (slots 0-15).
#include "vengineserver_local.h"

#include "cmodel/cmodel.h"
#include "console/cmd.h"
#include "formats/bspfile.h"
#include "host/host.h"
#include "host/host_admin.h"
#include "host/host_neighbours.h"
#include "host/sys.h"
#include "server.h"
#include "sv_precache.h"

#include "audio/vox.h"

#include "basis1/interface.h"

#include <cstdio>

namespace {

CVEngineServer s_VEngineServer;

// A resource name the tables refuse: empty, a space, a control character or
// any byte of 128 or more (the first byte read as signed).
bool IsBadName(const char *pName) { return static_cast<signed char>(pName[0]) <= 32; }

// Host_Error leaves the frame; where no frame is armed to catch it (tests,
// start-up) the caller still gets the failed index.
int PrecacheChecked(const char *pName, int index, const char *pOverflowFormat) {
  if (index < 0)
    Host_Error(pOverflowFormat, pName);
  return index;
}

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CVEngineServer, IVEngineServer, INTERFACEVERSION_VENGINESERVER,
                                  s_VEngineServer);

void CVEngineServer::Changelevel(const char *pMapName, const char *pLandmark) {
  // One request per server tick: a second call in the same tick is dropped
  // even when it names another map.
  static int s_nLastTick = -1;
  if (sv.GetTick() == s_nLastTick)
    return;
  s_nLastTick = sv.GetTick();
  if (!pMapName)
    Sys_Error("CVEngineServer::Changelevel with NULL s1\n");
  char command[256];
  if (pLandmark)
    snprintf(command, sizeof(command), "changelevel2 %s %s\n", pMapName, pLandmark);
  else
    snprintf(command, sizeof(command), "changelevel %s\n", pMapName);
  Cbuf_AddText(1, command);
}

bool CVEngineServer::IsMapValid(const char *pFileName) { return SV_IsMapValid(pFileName, false); }

bool CVEngineServer::IsDedicatedServer() { return sv.IsDedicated(); }

bool CVEngineServer::IsInEditMode() { return mapEditMode; }

KeyValues *CVEngineServer::GetLaunchOptions() { return Host_GetLaunchOptions(); }

int CVEngineServer::PrecacheModel(const char *pName, bool bPreload) {
  if (IsBadName(pName)) {
    Host_Error("Bad string: %s", pName);
    return -1;
  }
  return PrecacheChecked(pName, SV_AddModel(pName, bPreload),
                         "CVEngineServer::PrecacheModel: '%s' overflow, too many models");
}

int CVEngineServer::PrecacheSentenceFile(const char *pName, bool) {
  VOX_ReadSentenceFile(pName);
  return 0;
}

int CVEngineServer::PrecacheDecal(const char *pName, bool bPreload) {
  if (IsBadName(pName)) {
    Host_Error("Bad string: %s", pName);
    return -1;
  }
  return PrecacheChecked(pName, SV_AddDecal(pName, bPreload),
                         "CVEngineServer::PrecacheDecal: '%s' overflow, too many decals");
}

int CVEngineServer::PrecacheGeneric(const char *pName, bool bPreload) {
  if (IsBadName(pName)) {
    Host_Error("Bad string: %s", pName);
    return -1;
  }
  return PrecacheChecked(pName, SV_AddGeneric(pName, bPreload),
                         "CVEngineServer::PrecacheGeneric: '%s' overflow");
}

bool CVEngineServer::IsModelPrecached(const char *pName) const { return SV_LookupModel(pName) != -1; }
bool CVEngineServer::IsDecalPrecached(const char *pName) const { return SV_LookupDecal(pName) != -1; }
bool CVEngineServer::IsGenericPrecached(const char *pName) const { return SV_LookupGeneric(pName) != -1; }

int CVEngineServer::GetClusterForOrigin(const Vector &origin) {
  return CM_LeafCluster(CM_PointLeafnum(origin));
}

int CVEngineServer::GetPVSForOrigin(int cluster, int nBufferLength, unsigned char *pBuffer) {
  const int size = (CM_NumClusters() + 7) / 8;
  if (!pBuffer)
    return size;
  if (nBufferLength < size)
    Sys_Error("GetPVSForOrigin called with inusfficient sized pvs array, need %i bytes!", size);
  CM_Vis(pBuffer, nBufferLength, cluster, DVIS_PVS);
  return size;
}

bool CVEngineServer::CheckOriginInPVS(const Vector &origin, const unsigned char *pPVS, int nPVSLength) {
  const int cluster = GetClusterForOrigin(origin);
  if (cluster < 0)
    return false;
  const int byte = cluster >> 3;
  if (byte >= nPVSLength)
    Sys_Error("CheckOriginInPVS:  cluster would read past end of pvs data (%i:%i)\n", byte, nPVSLength);
  return (pPVS[byte] & (1 << (cluster & 7))) != 0;
}

bool CVEngineServer::CheckBoxInPVS(const Vector &mins, const Vector &maxs, const unsigned char *pPVS,
                                   int nPVSLength) {
  return CM_BoxVisible(mins, maxs, pPVS, nPVSLength);
}
