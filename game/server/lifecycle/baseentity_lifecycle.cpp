// The entity's activation, dormancy, removal chain and removal thinks, and
// its name matching.
#include "entity/baseentity.h"

#include "entitylist/entitylist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "hierarchy/hierarchy.h"
#include "seams/baseentity_seam.h"
#include "strings/gamestringpool.h"
#include "strings/globalstate.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"

namespace {

// A "*" in the pattern where the texts first differ matches the rest.
bool PatternMatches(const char *pPattern, const char *pText) {
  for (;; ++pPattern, ++pText) {
    if (*pPattern == '*')
      return true;
    const char a = (*pPattern >= 'A' && *pPattern <= 'Z') ? char(*pPattern | 0x20) : *pPattern;
    const char b = (*pText >= 'A' && *pText <= 'Z') ? char(*pText | 0x20) : *pText;
    if (a != b)
      return false;
    if (!a)
      return true;
  }
}

} // namespace

void CBaseEntity::SetName(string_t newName) {
  m_iName = newName;
  gEntList.UpdateName(this, m_iClassname, m_iName);
}

bool CBaseEntity::NameMatches(const char *pszNameOrWildcard) {
  if (Q_stricmp(pszNameOrWildcard, "!player") == 0)
    return IsPlayer();
  if (!m_iName.ToCStr())
    return pszNameOrWildcard[0] == '\0' || pszNameOrWildcard[0] == '*';
  return PatternMatches(pszNameOrWildcard, STRING(m_iName));
}

bool CBaseEntity::ClassMatches(const char *pszClassOrWildcard) {
  if (!m_iClassname.ToCStr())
    return pszClassOrWildcard[0] == '\0' || pszClassOrWildcard[0] == '*';
  return PatternMatches(pszClassOrWildcard, STRING(m_iClassname));
}

void CBaseEntity::Activate() {
  if (m_iInitialTeamNum)
    ChangeTeam(m_iInitialTeamNum);
  if (m_iszDamageFilterName != NULL_STRING)
    m_hDamageFilter = ToBaseEntity(gEntList.FindEntityByCachedName(nullptr, STRING(m_iszDamageFilterName)));
  else
    m_hDamageFilter.Term();
  // Response contexts of the "ResponseContext" key come with the response system.
}

void CBaseEntity::MakeDormant() {
  AddEFlags(EFL_DORMANT);
  m_pfnThink = nullptr;
  if (!edict())
    return;
  m_Collision.AddSolidFlags(FSOLID_NOT_SOLID);
  SetMoveType(MOVETYPE_NONE);
  AddEffects(EF_NODRAW);
  SetNextThink(-1.0f);
}

void CBaseEntity::UpdateOnRemove() {
  StopLoopingSounds();
  gEntList.NotifyRemoveEntity(this);
  if (edict())
    AddFlag(FL_KILLME);
  if (m_iGlobalname != NULL_STRING) {
    const int globalIndex = GlobalEntity_GetIndex(STRING(m_iGlobalname));
    if (globalIndex >= 0)
      GlobalEntity_SetState(globalIndex, GLOBAL_DEAD);
  }
  MPhysicsDestroyObject();
  RemoveEffects(EF_BONEMERGE);
  SetMoveType(MOVETYPE_NONE);
  UnlinkFromParent(this);

  // Children left behind go with their parent.
  if (FirstMoveChild()) {
    DevMsg(2, "Warning: Deleting orphaned children of %s\n", GetClassname());
    CUtlVector<CBaseEntity *> children;
    GetAllChildren(this, children);
    for (int i = children.Count() - 1; i >= 0; --i)
      UTIL_Remove(children[i]);
  }
  SetGroundEntity(nullptr);
}

// --- Removal thinks

void CBaseEntity::SUB_Remove() {
  if (m_iHealth > 0) {
    m_iHealth = 0;
    DevWarning(2, "SUB_Remove called on entity with health > 0\n");
  }
  UTIL_Remove(this);
}

void CBaseEntity::HideAndScheduleRemove() {
  ThinkSet(&CBaseEntity::SUB_Remove);
  SetNextThink((gpGlobals ? gpGlobals->curtime : 0.0f) + 0.1f);
  AddEffects(EF_NODRAW);
  m_Collision.AddSolidFlags(FSOLID_NOT_SOLID);
  SetMoveType(MOVETYPE_NONE);
}
