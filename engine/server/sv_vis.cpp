// The fat visibility set and multicast recipients (see sv_vis.h).
#include "sv_vis.h"

#include "baseclient.h"
#include "server.h"
#include "sv_client.h"
#include "sv_edict.h"
#include "vengineserver_neighbours.h"

#include "basis0/dbg.h"
#include "basis1/utlvector.h"
#include "cmodel/cmodel.h"
#include "eiface.h"
#include "formats/bspfile.h"
#include "host/sys.h"

#include <cstring>

namespace {

struct FatPVS_t {
  unsigned char *pBuffer = nullptr;
  int nSize = 0;
  CUtlVector<int> clusters;
  CUtlVector<int> areas;
};

FatPVS_t s_Fat;

} // namespace

void SV_ResetPVS(unsigned char *pPVS, int nPVSSize) {
  const int size = (CM_NumClusters() + 7) / 8;
  if (size > nPVSSize)
    Sys_Error("SV_ResetPVS:  Size %i too big for buffer %i\n", size, nPVSSize);
  s_Fat.pBuffer = pPVS;
  s_Fat.nSize = size;
  memset(pPVS, 0, size);
  s_Fat.clusters.RemoveAll();
  s_Fat.areas.RemoveAll();
}

void SV_AddOriginToFatVisibility(const Vector &origin) {
  if (!s_Fat.pBuffer)
    return;
  const int leaf = CM_PointLeafnum(origin);
  const int cluster = CM_LeafCluster(leaf);
  if (s_Fat.clusters.Find(cluster) != -1)
    return;
  s_Fat.clusters.AddToTail(cluster);

  static unsigned char s_Scratch[CM_ClusterPVSSize()];
  CM_Vis(s_Scratch, sizeof(s_Scratch), cluster, DVIS_PVS);
  const int words = s_Fat.nSize / 4;
  for (int i = 0; i < words; ++i) {
    uint32_t a, b;
    memcpy(&a, s_Fat.pBuffer + i * 4, 4);
    memcpy(&b, s_Scratch + i * 4, 4);
    a |= b;
    memcpy(s_Fat.pBuffer + i * 4, &a, 4);
  }
  for (int i = words * 4; i < s_Fat.nSize; ++i)
    s_Fat.pBuffer[i] |= s_Scratch[i];

  const int area = CM_LeafArea(leaf);
  if (s_Fat.areas.Find(area) == -1)
    s_Fat.areas.AddToTail(area);
}

const unsigned char *SV_FatPVS() { return s_Fat.pBuffer; }
int SV_FatPVSSize() { return s_Fat.nSize; }
int SV_FatPVSAreaCount() { return s_Fat.areas.Count(); }
int SV_FatPVSArea(int index) { return s_Fat.areas[index]; }

void SV_FindMulticastRecipients(bool bUsePAS, const Vector &origin, CPlayerBitVec &playerBits) {
  static unsigned char s_Vis[CM_ClusterPVSSize()];
  const int cluster = CM_LeafCluster(CM_PointLeafnum(origin));
  CM_Vis(s_Vis, sizeof(s_Vis), cluster, bUsePAS ? DVIS_PAS : DVIS_PVS);
  playerBits.m_Words[0] = 0;
  playerBits.m_Words[1] = 0;

  for (int i = 0; i < sv.GetClientCount(); ++i) {
    CGameClient *pClient = static_cast<CGameClient *>(sv.GetClient(i));
    if (!pClient->IsActive())
      continue;
    edict_t *pEdict = pClient->GetEdict();
    if (!pEdict || pEdict->IsFree() || !pEdict->m_pUnk)
      continue;
    if (!pClient->IsGVTV()) {
      Vector ear{0, 0, 0};
      if (!ServerGameClients_EarPosition(pEdict, ear))
        continue;
      const int earCluster = CM_LeafCluster(CM_PointLeafnum(ear));
      if (earCluster < 0 || !(s_Vis[earCluster >> 3] & (1 << (earCluster & 7))))
        continue;
    }
    CBaseClient *pSlotOwner = pClient->IsSplitScreenUser() && pClient->GetSplitScreenOwner()
                                  ? pClient->GetSplitScreenOwner()
                                  : pClient;
    playerBits.Set(pSlotOwner->GetPlayerSlot());
  }
}
