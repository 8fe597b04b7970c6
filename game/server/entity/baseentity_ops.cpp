// The base entity's own answers to its virtual operations and its plain
// operations: forwarding to the parent entity, capabilities, targets, the
// setters of sent fields and the lookups by slot and name.
#include "entity/baseentity.h"

#include "entitylist/entitylist.h"
#include "globalvars.h"
#include "gameinterface/gameinterface.h"
#include "seams/baseentity_seam.h"
#include "world/world.h"

#include "basis1/strtools.h"

// --- Thinking

void CBaseEntity::MoveDone() {
  if (m_pfnMoveDone)
    (this->*m_pfnMoveDone)();
}

void CBaseEntity::Think() {
  if (m_pfnThink)
    (this->*m_pfnThink)();
}

// --- Use, touch and block reach the entity named by m_pParent (not the
// movement parent), and stop there when it is gone.

void CBaseEntity::Use(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value) {
  if (m_pfnUse)
    (this->*m_pfnUse)(pActivator, pCaller, useType, value);
  else if (CBaseEntity *pParent = m_pParent.Get())
    pParent->Use(pActivator, pCaller, useType, value);
}

void CBaseEntity::StartTouch(CBaseEntity *pOther) {
  if (CBaseEntity *pParent = m_pParent.Get())
    pParent->StartTouch(pOther);
}

void CBaseEntity::EndTouch(CBaseEntity *pOther) {
  if (CBaseEntity *pParent = m_pParent.Get())
    pParent->EndTouch(pOther);
}

void CBaseEntity::Touch(CBaseEntity *pOther) {
  if (m_pfnTouch)
    (this->*m_pfnTouch)(pOther);
  if (CBaseEntity *pParent = m_pParent.Get())
    pParent->Touch(pOther);
}

void CBaseEntity::Blocked(CBaseEntity *pOther) {
  if (m_pfnBlocked)
    (this->*m_pfnBlocked)(pOther);
  if (CBaseEntity *pParent = m_pParent.Get())
    pParent->Blocked(pOther);
}

bool CBaseEntity::ShouldToggle(USE_TYPE useType, int currentState) {
  if (useType == USE_TOGGLE || useType == USE_SET)
    return true;
  return useType == USE_ON ? !currentState : currentState != 0;
}

// --- Capabilities, targets, auto-aim

int CBaseEntity::ObjectCaps() {
  const bool bBrush = ModelInfo_IsBrushModel(this);
  CBaseEntity *pParent = m_pParent.Get();
  if (!pParent)
    return bBrush ? 0 : FCAP_DONT_SAVE;
  int caps = pParent->ObjectCaps() & (bBrush ? 0x0F : 0x8F);
  if (pParent->IsPlayer())
    caps |= FCAP_DONT_SAVE;
  return caps;
}

bool CBaseEntity::HasTarget(string_t targetname) {
  return m_target.ToCStr() && Q_stricmp(STRING(m_target), STRING(targetname)) == 0;
}

CBaseEntity *CBaseEntity::GetNextTarget() {
  if (!m_target.ToCStr())
    return nullptr;
  return ToBaseEntity(gEntList.FindEntityByCachedName(nullptr, STRING(m_target)));
}

const char *CBaseEntity::GetPreTemplateName() {
  const char *pName = STRING(m_iName);
  const char *pAmpersand = strchr(pName, '&');
  if (!pAmpersand)
    return pName;
  static char s_Name[129];
  const int len = int(pAmpersand - pName) < 128 ? int(pAmpersand - pName) : 128;
  memcpy(s_Name, pName, size_t(len));
  s_Name[len] = '\0';
  return s_Name;
}

const char *CBaseEntity::GetDebugName() {
  if (m_iName.ToCStr())
    return STRING(m_iName);
  if (const char *pPlayerName = GetPlayerName())
    return pPlayerName;
  return GetClassname();
}

float CBaseEntity::GetAutoAimRadius() { return GameRules_AutoAimMode() == 2 ? 48.0f : 24.0f; }

CBaseEntityOutput *CBaseEntity::FindNamedOutput(const char *pszOutput) {
  const typedescription_t *pEntry = DataMap_FindOutput(GetDataDescMap(), pszOutput);
  return pEntry ? reinterpret_cast<CBaseEntityOutput *>(reinterpret_cast<char *>(this) + pEntry->fieldOffset)
                : nullptr;
}

bool CBaseEntity::IsMoving() {
  Vector velocity;
  GetVelocity(&velocity, nullptr);
  return !(velocity == vec3_origin);
}

Vector CBaseEntity::WorldSpaceCenter() const { return m_Collision.WorldSpaceCenter(); }

// --- Setters of sent fields: the change notice only when the value differs.

void CBaseEntity::SetHealth(int amt) {
  if (m_iHealth == amt)
    return;
  NetworkStateChanged_m_iHealth(&m_iHealth);
  m_iHealth = amt;
}

void CBaseEntity::SetMaxHealth(int amt) {
  if (m_iMaxHealth == amt)
    return;
  NetworkStateChanged_m_iMaxHealth(&m_iMaxHealth);
  m_iMaxHealth = amt;
}

void CBaseEntity::SetViewOffset(const Vector &v) {
  if (m_vecViewOffset == v)
    return;
  NetworkStateChanged_m_vecViewOffset(&m_vecViewOffset);
  m_vecViewOffset = v;
}

void CBaseEntity::ChangeTeam(int iTeamNum) { SetNetworked(m_iTeamNum, iTeamNum); }

void CBaseEntity::SetOwnerEntity(CBaseEntity *pOwner) {
  if (m_hOwnerEntity.Get() == pOwner)
    return;
  SetNetworked(m_hOwnerEntity, EHANDLE(pOwner));
  CollisionRulesChanged();
}

void CBaseEntity::SetEffectEntity(CBaseEntity *pEffectEnt) { SetNetworked(m_hEffectEntity, EHANDLE(pEffectEnt)); }

void CBaseEntity::SetFadeScale(float flFadeScale) { SetNetworked(m_flFadeScale, flFadeScale); }

// --- Lookups

CBaseEntity *CBaseEntity::Instance(const edict_t *pEdict) {
  if (!pEdict || pEdict->IsFree() || !pEdict->m_pUnk)
    return GetWorldEntity();
  return pEdict->m_pUnk->GetBaseEntity();
}

CBaseEntity *CBaseEntity::Instance(int iEnt) {
  if (!gpGlobals || !gpGlobals->pEdicts || iEnt < 0 || iEnt >= gpGlobals->maxEntities)
    return nullptr;
  return Instance(&gpGlobals->pEdicts[iEnt]);
}

bool CBaseEntity::DetectInSkybox() {
  if (SkyCamera_FindConnected(this))
    AddEFlags(EFL_IN_SKYBOX);
  else
    RemoveEFlags(EFL_IN_SKYBOX);
  DispatchUpdateTransmitState();
  return IsEFlagSet(EFL_IN_SKYBOX);
}

void CBaseEntity::OnParsedMapData() {
  if (m_bLagCompensate)
    LagCompensation_Register(this);
}
