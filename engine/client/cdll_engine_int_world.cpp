// The engine-client interface's questions about the loaded world: what the
// visibility sets see, the areas of leaves, the sky above a point, the
// map's entity text and its chapter title.
#include "client/cdll_engine_int.h"

#include "cmodel/cmodel.h"
#include "host/sys.h"

#include "basis1/strtools.h"
#include "formats/bspfile.h"
#include "iservergamedll.h"

namespace {

// Leaf flags the sky is seen through: the 3D skybox, else the 2D one.
constexpr int kLeafFlagSky3D = 0x1;
constexpr int kLeafFlagSky2D = 0x4;

enum SkyboxVisibility { SKYBOX_NOT_VISIBLE = 0, SKYBOX_3D_VISIBLE = 1, SKYBOX_2D_VISIBLE = 2 };

} // namespace

int CEngineClient::IsBoxVisible(const Vector &mins, const Vector &maxs) {
  return CM_BoxVisible(mins, maxs, Map_VisCurrentPVS(), CM_ClusterPVSSize());
}

int CEngineClient::IsBoxInViewCluster(const Vector &mins, const Vector &maxs) {
  if (Map_VisViewClusterCount() < 1 || Map_VisViewClusters()[0].cluster < 0)
    return false;
  static unsigned char s_ViewPVS[CM_ClusterPVSSize()];
  CM_Vis(s_ViewPVS, sizeof(s_ViewPVS), Map_VisViewClusters()[0].cluster, DVIS_PVS);
  return CM_BoxVisible(mins, maxs, s_ViewPVS, sizeof(s_ViewPVS));
}

int CEngineClient::GetLeavesArea(unsigned short *pLeaves, int nLeaves) {
  if (nLeaves < 1 || !pLeaves)
    return -1;
  const int area = CM_LeafArea(pLeaves[0]);
  for (int i = 1; i < nLeaves; ++i)
    if (CM_LeafArea(pLeaves[i]) != area)
      return -1;
  return area;
}

int CEngineClient::IsSkyboxVisibleFromPoint(const Vector &vecPoint) {
  const int flags = CM_LeafFlags(CM_PointLeafnum(vecPoint));
  if (flags & kLeafFlagSky3D)
    return SKYBOX_3D_VISIBLE;
  return (flags & kLeafFlagSky2D) ? SKYBOX_2D_VISIBLE : SKYBOX_NOT_VISIBLE;
}

const char *CEngineClient::GetMapEntitiesString() { return CM_EntityString(); }

void CEngineClient::GetChapterName(char *pchBuff, int iMaxLength) {
  if (!pchBuff || iMaxLength < 1)
    return;
  pchBuff[0] = '\0';
  if (serverGameDLL)
    serverGameDLL->GetSaveComment(pchBuff, iMaxLength, 0.0f, 0.0f, true);
}
