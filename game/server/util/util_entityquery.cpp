// Entity queries by box and sphere through the engine's spatial partition,
// and the console commands that exercise the partition and the traces.
#include "util/util_entityquery.h"

#include "collision/collisionproperty.h"
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "player/player.h"
#include "seams/traces_seam.h"
#include "util/ndebugoverlay.h"
#include "util/util.h"
#include "util/util_trace.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "mathlib/mathlib.h"

#include <cmath>
#include <cstdlib>

namespace {

// Every non-static entity.
constexpr SpatialPartitionListMask_t kQueryLists = PARTITION_NONSTATIC;

} // namespace

CFlaggedEntitiesEnum::CFlaggedEntitiesEnum(CBaseEntity **pList, int listMax, int flagMask)
    : m_pList(pList), m_listMax(listMax), m_flagMask(flagMask) {}

bool CFlaggedEntitiesEnum::AddToList(CBaseEntity *pEntity) {
  if (m_count >= m_listMax)
    return false;
  m_pList[m_count++] = pEntity;
  return true;
}

EnumerationRetval_t CFlaggedEntitiesEnum::EnumerateElement(IHandleEntity *pHandleEntity) {
  if (!pHandleEntity)
    return ENUMERATION_CONTINUE;
  CBaseEntity *pEntity = ToBaseEntity(gEntList.LookupEntity(pHandleEntity->GetRefEHandle()));
  if (!pEntity)
    return ENUMERATION_CONTINUE;
  if (m_flagMask && !(pEntity->GetFlags() & m_flagMask))
    return ENUMERATION_CONTINUE;
  return AddToList(pEntity) ? ENUMERATION_CONTINUE : ENUMERATION_STOP;
}

int UTIL_EntitiesInBox(const Vector &mins, const Vector &maxs, CFlaggedEntitiesEnum *pEnum) {
  if (partition)
    partition->EnumerateElementsInBox(kQueryLists, mins, maxs, true, pEnum);
  return pEnum->GetCount();
}

int UTIL_EntitiesInSphere(const Vector &center, float radius, CFlaggedEntitiesEnum *pEnum) {
  if (partition)
    partition->EnumerateElementsInSphere(kQueryLists, center, radius, true, pEnum);
  return pEnum->GetCount();
}

CEntitySphereQuery::CEntitySphereQuery(const Vector &center, float radius, int flagMask) {
  CFlaggedEntitiesEnum enumerator(m_pList, kMaxEntities, flagMask);
  m_listCount = UTIL_EntitiesInSphere(center, radius, &enumerator);
}

CBaseEntity *CEntitySphereQuery::GetCurrentEntity() const {
  return m_listIndex < m_listCount ? m_pList[m_listIndex] : nullptr;
}

// --- Console commands exercising the partition and the traces.
namespace {

constexpr int kTestPoints = 2500;

// Points 1024 units around the origin in directions spread by three
// running values; built once per library run, as the timings compare runs.
struct TestPoints {
  Vector points[kTestPoints];
  bool bBuilt = false;
  const Vector *Around(const Vector &origin) {
    if (bBuilt)
      return points;
    bBuilt = true;
    double r = 0.0, theta = 0.0, phi = 0.0;
    for (Vector &point : points) {
      r = std::fabs(std::fmod(r + 307807.5, 128.0));
      theta = std::fabs(std::fmod(theta + 191900.0, 2.0 * M_PI_F));
      phi = std::fabs(std::fmod(phi + 4994975.0, static_cast<double>(M_PI_F)));
      Vector direction(static_cast<float>(std::cos(theta) * std::sin(phi) * r),
                       static_cast<float>(std::sin(theta) * std::sin(phi) * r),
                       static_cast<float>(std::cos(phi) * r));
      VectorNormalize(direction);
      point = origin + direction * 1024.0f;
    }
    return points;
  }
};
TestPoints s_KdTreePoints;
TestPoints s_CollisionPoints;

// The twelve edges of a box, red, drawn over the world.
void DrawBoxEdges(const Vector &mins, const Vector &maxs, float flDuration) {
  auto corner = [&](int i) {
    return Vector((i & 1) ? maxs.x : mins.x, (i & 2) ? maxs.y : mins.y, (i & 4) ? maxs.z : mins.z);
  };
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (!(i & bit))
        NDebugOverlay::Line(corner(i), corner(i | bit), 255, 0, 0, true, flDuration);
    }
  }
}

float ArgFloat(const CCommand &args, int index) { return static_cast<float>(atof(args.Arg(index))); }

void VoxelTreeView() {
  Msg("VoxelTreeView\n");
  if (partition)
    partition->RenderAllObjectsInTree(10.0f);
}

void VoxelTreePlayerView() {
  Msg("VoxelTreePlayerView\n");
  CBasePlayer *pPlayer = UTIL_GetLocalPlayer();
  if (!pPlayer || !partition)
    return;
  Vector hullMin, hullMax;
  GameRules_PlayerHull(hullMin, hullMax);
  const Vector origin = pPlayer->GetAbsOrigin();
  partition->RenderObjectsInPlayerLeafs(origin - hullMin, origin + hullMax, 3.0f);
}

void VoxelTreeBox(const CCommand &args) {
  if (args.ArgC() < 6)
    return;
  const Vector mins(ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3));
  const Vector maxs(ArgFloat(args, 4), ArgFloat(args, 5), ArgFloat(args, 6));
  DrawBoxEdges(mins, maxs, 10.0f);
  Msg("VoxelTreeBox - (%f %f %f) to (%f %f %f)\n", mins.x, mins.y, mins.z, maxs.x, maxs.y, maxs.z);
  if (partition)
    partition->RenderObjectsInBox(mins, maxs, 10.0f);
}

void VoxelTreeSphere(const CCommand &args) {
  if (args.ArgC() < 4)
    return;
  const Vector center(ArgFloat(args, 1), ArgFloat(args, 2), ArgFloat(args, 3));
  const float radius = ArgFloat(args, 4);
  const Vector extent(radius, radius, radius);
  DrawBoxEdges(center - extent, center + extent, 3.0f);
  Msg("VoxelTreeSphere - (%f %f %f), %f\n", center.x, center.y, center.z, radius);
  if (partition)
    partition->RenderObjectsInSphere(center, radius, 3.0f);
}

void KdTreeTest(const CCommand &args) {
  Msg("Testing kd-tree entity queries.");
  CBasePlayer *pPlayer = UTIL_GetLocalPlayer();
  if (!pPlayer)
    return;
  const Vector origin = pPlayer->GetAbsOrigin();
  const Vector *pPoints = s_KdTreePoints.Around(origin);
  const int kind = args.ArgC() > 1 ? atoi(args.Arg(1)) : 0;
  trace_t tr;
  switch (kind) {
  case 0:
    for (int i = 0; i < kTestPoints; ++i)
      UTIL_TraceLine(origin, pPoints[i], 0x400B, nullptr, 0, &tr);
    break;
  case 1: {
    Vector hullMin, hullMax;
    GameRules_PlayerHull(hullMin, hullMax);
    for (int i = 0; i < kTestPoints; ++i)
      UTIL_TraceHull(origin, pPoints[i], hullMin, hullMax, 0x200400B, pPlayer, 0, &tr);
    break;
  }
  case 2:
  case 3: {
    static CBaseEntity *s_pList[1024];
    int total = 0;
    for (int i = 0; i < kTestPoints; ++i) {
      CFlaggedEntitiesEnum enumerator(s_pList, 1024, 0);
      if (kind == 2) {
        Vector mins, maxs;
        VectorMin(origin, pPoints[i], mins);
        VectorMax(origin, pPoints[i], maxs);
        total += UTIL_EntitiesInBox(mins, maxs, &enumerator);
      } else {
        total += UTIL_EntitiesInSphere(origin, (pPoints[i] - origin).Length() * 0.5f, &enumerator);
      }
    }
    Msg("Count = %d\n", total);
    break;
  }
  default:
    break;
  }
}

void CollisionTest(const CCommand &args) {
  if (!PhysicsIntegration_EnvironmentExists())
    return;
  Msg("Testing collision system\n");
  if (partition)
    partition->ReportStats("");
  CBaseEntity *pSpot = gEntList.FindEntityByClassname(nullptr, "info_player_start");
  if (!pSpot)
    return;
  const Vector start = pSpot->GetAbsOrigin();
  const Vector *pPoints = s_CollisionPoints.Around(start);
  const int kind = args.ArgC() > 1 ? atoi(args.Arg(1)) : 0;
  constexpr unsigned int kMask = 0xBDFFFFFF;
  const Vector extent(16, 16, 16);
  double total = 0.0;
  for (int run = 0; run < 2; ++run) {
    const double began = Plat_FloatTime();
    trace_t tr;
    for (int i = 0; i < kTestPoints; ++i) {
      if (kind == 1) {
        UTIL_TraceHull(start, pPoints[i], -extent, extent, kMask, nullptr, 0, &tr);
        continue;
      }
      if (i == 0 && partition)
        partition->DebugHook1Begin(nullptr);
      UTIL_TraceLine(start, pPoints[i], kMask, nullptr, 0, &tr);
      if (i == 0 && partition)
        partition->DebugHook1End();
    }
    total += Plat_FloatTime() - began;
  }
  Msg("%d collisions in %.2f ms (%u dots)\n", kTestPoints, total * 1000.0, 0u);
  if (partition)
    partition->ReportStats("");
  NDebugOverlay::Line(start, pPoints[0], 255, 0, 0, false, 2.0f);
}

ConCommand kdtree_test_command("kdtree_test", KdTreeTest, "Tests spatial partition for entities queries.",
                               FCVAR_CHEAT);
ConCommand voxeltree_view_command("voxeltree_view", VoxelTreeView, "View entities in the voxel-tree.",
                                  FCVAR_CHEAT);
ConCommand voxeltree_playerview_command("voxeltree_playerview", VoxelTreePlayerView,
                                        "View entities in the voxel-tree at the player position.", FCVAR_CHEAT);
ConCommand voxeltree_box_command("voxeltree_box", VoxelTreeBox,
                                 "View entities in the voxel-tree inside box <Vector(min), Vector(max)>.",
                                 FCVAR_CHEAT);
ConCommand voxeltree_sphere_command(
    "voxeltree_sphere", VoxelTreeSphere,
    "View entities in the voxel-tree inside sphere <Vector(center), float(radius)>.", FCVAR_CHEAT);
ConCommand collision_test_command("collision_test", CollisionTest, "Tests collision system", FCVAR_CHEAT);

} // namespace
