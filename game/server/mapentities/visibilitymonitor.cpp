#include "mapentities/visibilitymonitor.h"

#include "entity/baseentity.h"
#include "gameinterface/gameinterface.h"
#include "gamesystems/igamesystem.h"
#include "handles/ehandle.h"
#include "player/player.h"
#include "util/util_trace.h"
#include "util/util.h"

#include "globalvars.h"
#include "mathlib/mathlib.h"

#include <vector>

namespace {

// Half the width of the view a player is taken to see: 60 degrees each
// side of where the player looks.
constexpr float kViewConeCos = 0.5f;
// Solid and opaque contents: what hides one thing from another.
constexpr unsigned int MASK_SIGHT = 0x1 | 0x80;

struct WatchedEntity {
  EHANDLE entity;
  float flMinDistSqr;
  VisibilityMonitorCallback pfnCallback;
  VisibilityMonitorEvaluator pfnEvaluator;
};

std::vector<WatchedEntity> &Watched() {
  static std::vector<WatchedEntity> s_Watched;
  return s_Watched;
}

bool PlayerSees(CBasePlayer *pPlayer, CBaseEntity *pEntity, float flMinDistSqr) {
  const Vector eyes = pPlayer->EyePosition();
  Vector toEntity = pEntity->GetAbsOrigin() - eyes;
  if (toEntity.LengthSqr() > flMinDistSqr)
    return false;
  Vector forward;
  AnglesToVectors(pPlayer->EyeAngles(), &forward);
  Vector direction = toEntity;
  VectorNormalize(direction);
  if (toEntity.LengthSqr() > 0.0f && forward.Dot(direction) < kViewConeCos)
    return false;
  trace_t trace;
  UTIL_TraceLine(eyes, pEntity->GetAbsOrigin(), MASK_SIGHT, pPlayer, 0, &trace);
  return trace.fraction >= 1.0f || ToBaseEntity(trace.entity) == pEntity;
}

class CVisibilityMonitor final : public CAutoGameSystemPerFrame {
public:
  CVisibilityMonitor() : CAutoGameSystemPerFrame("CVisibilityMonitor") {}
  void LevelShutdownPreEntity() override { Watched().clear(); }
  void FrameUpdatePostEntityThink() override { VisibilityMonitor_Update(); }
};

CVisibilityMonitor s_VisibilityMonitor;

} // namespace

void VisibilityMonitor_AddEntity(CBaseEntity *pEntity, float flMinDist, VisibilityMonitorCallback pfnCallback,
                                 VisibilityMonitorEvaluator pfnEvaluator) {
  if (!pEntity)
    return;
  VisibilityMonitor_RemoveEntity(pEntity);
  Watched().push_back({EHANDLE(pEntity), flMinDist * flMinDist, pfnCallback, pfnEvaluator});
}

void VisibilityMonitor_RemoveEntity(CBaseEntity *pEntity) {
  std::vector<WatchedEntity> &watched = Watched();
  for (size_t i = 0; i < watched.size(); ++i) {
    if (watched[i].entity.Get() == pEntity) {
      watched.erase(watched.begin() + ptrdiff_t(i));
      return;
    }
  }
}

int VisibilityMonitor_Count() { return int(Watched().size()); }

// A callback may add or remove watches: the frame walks the entities
// watched when it began and looks each one's entry up again.
void VisibilityMonitor_Update() {
  if (!gpGlobals)
    return;
  std::vector<EHANDLE> entities;
  for (const WatchedEntity &entry : Watched())
    entities.push_back(entry.entity);
  for (const EHANDLE &handle : entities) {
    CBaseEntity *pEntity = handle.Get();
    const WatchedEntity *pEntry = nullptr;
    for (const WatchedEntity &entry : Watched())
      if (entry.entity == handle)
        pEntry = &entry;
    if (!pEntry)
      continue;
    if (!pEntity) {
      std::erase_if(Watched(), [&](const WatchedEntity &entry) { return entry.entity == handle; });
      continue;
    }
    const WatchedEntity entry = *pEntry;
    if (entry.pfnEvaluator && !entry.pfnEvaluator(pEntity))
      continue;
    for (int p = 1; p <= gpGlobals->maxClients; ++p) {
      CBasePlayer *pPlayer = UTIL_PlayerByIndex(p);
      if (!pPlayer || !pPlayer->IsAlive() || !PlayerSees(pPlayer, pEntity, entry.flMinDistSqr))
        continue;
      if (entry.pfnCallback && !entry.pfnCallback(pEntity, pPlayer)) {
        VisibilityMonitor_RemoveEntity(pEntity);
        break;
      }
    }
  }
}
