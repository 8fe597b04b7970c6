// The base network table every server entity carries, DT_BaseEntity (with
// the animation time first in DT_AnimTimeMustBeFirst), its proxies and the
// server class "CBaseEntity". Proxies only read the entity and the frame's
// global variables.
#include "entity/baseentity.h"

#include "gameinterface/gameinterface.h"
#include "seams/baseentity_seam.h"
#include "sendtables/sendprop_server.h"
#include "serverclass/serverclasslist.h"

#include "globalvars.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The tick a time falls on, relative to the entity's base tick: sent in 8
// bits. Entities spread their bases over the randomisation window so that
// not all of them roll over on the same tick.
int TickRelative(const void *pStruct, float time, int earliest) {
  const auto *pEntity = static_cast<const CBaseEntity *>(pStruct);
  const int tick = int(time / gpGlobals->interval_per_tick + 0.5f);
  const int index = pEntity->edict() ? pEntity->entindex() : 0;
  const int window = gpGlobals->nTimestampRandomizeWindow > 0 ? gpGlobals->nTimestampRandomizeWindow : 1;
  const int base = gpGlobals->nTimestampNetworkingBase > 0 ? gpGlobals->nTimestampNetworkingBase : 1;
  const int baseTick = ((gpGlobals->tickcount - index % window) / base) * base;
  return tick < baseTick - earliest ? 0 : (tick - baseTick) & 0xFF;
}

float MemberFloat(const void *pData) {
  float value;
  memcpy(&value, pData, sizeof(value));
  return value;
}

} // namespace

void SendProxy_SimulationTime(const SendProp *, const void *pStruct, const void *pData, DVariant *pOut, int,
                              int) {
  pOut->m_Int = TickRelative(pStruct, MemberFloat(pData), 0);
}

// Up to 100 ticks before the base still encode, wrapped into 8 bits.
void SendProxy_AnimTime(const SendProp *, const void *pStruct, const void *pData, DVariant *pOut, int, int) {
  pOut->m_Int = TickRelative(pStruct, MemberFloat(pData), 100);
}

// The animation time goes only with server-side animation.
void *SendProxy_ClientSideAnimation(const SendProp *, const void *pStruct, const void *, ProxyRecipients *,
                                    int) {
  auto *pEntity = const_cast<CBaseEntity *>(static_cast<const CBaseEntity *>(pStruct));
  return pEntity->GetBaseAnimating() && !Animating_ClientSideAnimation(pEntity) ? pEntity : nullptr;
}
static CNonModifiedPointerProxy s_ClientSideAnimationProxy(SendProxy_ClientSideAnimation);

// The cell proxies: step movement's interpolated cell comes with step
// movement; until then the entity's own.
void SendProxy_CellX(const SendProp *, const void *pStruct, const void *, DVariant *pOut, int, int) {
  pOut->m_Int = static_cast<const CBaseEntity *>(pStruct)->m_cellX;
}
void SendProxy_CellY(const SendProp *, const void *pStruct, const void *, DVariant *pOut, int, int) {
  pOut->m_Int = static_cast<const CBaseEntity *>(pStruct)->m_cellY;
}
void SendProxy_CellZ(const SendProp *, const void *pStruct, const void *, DVariant *pOut, int, int) {
  pOut->m_Int = static_cast<const CBaseEntity *>(pStruct)->m_cellZ;
}

// The origin within its cell, in [0, width] on each axis.
void SendProxy_CellOrigin(const SendProp *, const void *pStruct, const void *, DVariant *pOut, int, int) {
  const auto *pEntity = static_cast<const CBaseEntity *>(pStruct);
  const int cells[3] = {pEntity->m_cellX, pEntity->m_cellY, pEntity->m_cellZ};
  const float width = float(pEntity->m_cellwidth);
  for (int axis = 0; axis < 3; ++axis) {
    const float coordinate = pEntity->m_vecOrigin[axis];
    const float d = std::fabs(float(cells[axis] * pEntity->m_cellwidth - 16384));
    float v = coordinate < 0 ? coordinate + d : coordinate - d;
    v = v < 0 ? 0 : v > width ? width : v;
    pOut->m_Vector[axis] = v;
  }
}

void SendProxy_Angles(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                      int iElement, int objectID) {
  SendProxy_QAngles(pProp, pStruct, pData, pOut, iElement, objectID);
}

void SendProxy_Origin(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  memcpy(pOut->m_Vector, pData, 3 * sizeof(float));
}

DATADESC_WARNINGS_OFF
#define ENT_OFFSET(member) int(offsetof(CBaseEntity, member))
#define ENT_SIZE(member) int(sizeof(CBaseEntity::member))

BEGIN_SEND_TABLE_NOBASE(CBaseEntity, DT_AnimTimeMustBeFirst)
SendPropInt("m_flAnimTime", ENT_OFFSET(m_flAnimTime), 4, 8,
            SPROP_UNSIGNED | SPROP_FREQUENT | SPROP_TICK_RELATIVE, SendProxy_AnimTime),
    END_SEND_TABLE()

        EXTERN_SEND_TABLE(DT_CollisionProperty)

            BEGIN_SEND_TABLE_NOBASE(CBaseEntity, DT_BaseEntity)
                SendPropDataTable("AnimTimeMustBeFirst", 0, &REFERENCE_SEND_TABLE(DT_AnimTimeMustBeFirst),
                                  SendProxy_ClientSideAnimation),
    SendPropInt("m_flSimulationTime", ENT_OFFSET(m_flSimulationTime), 4, 8,
                SPROP_UNSIGNED | SPROP_FREQUENT | SPROP_TICK_RELATIVE, SendProxy_SimulationTime, 0),
    SendPropInt("m_cellbits", ENT_OFFSET(m_cellbits), 4, 5, SPROP_UNSIGNED, nullptr, 32),
    SendPropInt("m_cellX", ENT_OFFSET(m_cellX), 4, 10, SPROP_UNSIGNED, SendProxy_CellX, 32),
    SendPropInt("m_cellY", ENT_OFFSET(m_cellY), 4, 10, SPROP_UNSIGNED, SendProxy_CellY, 32),
    SendPropInt("m_cellZ", ENT_OFFSET(m_cellZ), 4, 10, SPROP_UNSIGNED, SendProxy_CellZ, 32),
    SendPropVector("m_vecOrigin", ENT_OFFSET(m_vecOrigin), 12, 5, SPROP_CELLCOORD | SPROP_FREQUENT, 0.0f,
                   SENDPROP_HIGH_DEFAULT, SendProxy_CellOrigin),
    SendPropInt("m_nModelIndex", ENT_OFFSET(m_nModelIndex), 2, 11, 0),
    SendPropDataTable("m_Collision", ENT_OFFSET(m_Collision), &REFERENCE_SEND_TABLE(DT_CollisionProperty)),
    SendPropInt("m_nRenderFX", ENT_OFFSET(m_nRenderFX), 1, 8, SPROP_UNSIGNED),
    SendPropInt("m_nRenderMode", ENT_OFFSET(m_nRenderMode), 1, 8, SPROP_UNSIGNED),
    SendPropInt("m_fEffects", ENT_OFFSET(m_fEffects), 4, 15, SPROP_UNSIGNED),
    SendPropInt("m_clrRender", ENT_OFFSET(m_clrRender), 4, 32, SPROP_UNSIGNED, SendProxy_Int32ToInt32),
    SendPropInt("m_iTeamNum", ENT_OFFSET(m_iTeamNum), 4, 6, 0),
    SendPropInt("m_CollisionGroup", ENT_OFFSET(m_CollisionGroup), 4, 5, SPROP_UNSIGNED),
    SendPropFloat("m_flElasticity", ENT_OFFSET(m_flElasticity), 4, 0, SPROP_COORDINATE),
    SendPropFloat("m_flShadowCastDistance", ENT_OFFSET(m_flShadowCastDistance), 4, 12, SPROP_UNSIGNED),
    // The handle's size goes in the flags position (0x4 with unsigned).
    SendPropEHandle("m_hOwnerEntity", ENT_OFFSET(m_hOwnerEntity), ENT_SIZE(m_hOwnerEntity)),
    SendPropEHandle("m_hEffectEntity", ENT_OFFSET(m_hEffectEntity), ENT_SIZE(m_hEffectEntity)),
    SendPropEHandle("moveparent", ENT_OFFSET(m_hMoveParent), ENT_SIZE(m_hMoveParent)),
    SendPropInt("m_iParentAttachment", ENT_OFFSET(m_iParentAttachment), 1, 6, SPROP_UNSIGNED),
    SendPropStringT("m_iName", ENT_OFFSET(m_iName)),
    SendPropInt("movetype", ENT_OFFSET(m_MoveType), 1, 4, SPROP_UNSIGNED),
    SendPropInt("movecollide", ENT_OFFSET(m_MoveCollide), 1, 3, SPROP_UNSIGNED),
    SendPropQAngles("m_angRotation", ENT_OFFSET(m_angRotation), 12, 13, SPROP_FREQUENT, SendProxy_Angles),
    SendPropInt("m_iTextureFrameIndex", ENT_OFFSET(m_iTextureFrameIndex), 1, 8, SPROP_UNSIGNED),
    SendPropInt("m_bSimulatedEveryTick", ENT_OFFSET(m_bSimulatedEveryTick), 1, 1, SPROP_UNSIGNED),
    SendPropInt("m_bAnimatedEveryTick", ENT_OFFSET(m_bAnimatedEveryTick), 1, 1, SPROP_UNSIGNED),
    SendPropBool("m_bAlternateSorting", ENT_OFFSET(m_bAlternateSorting), ENT_SIZE(m_bAlternateSorting)),
    SendPropFloat("m_fadeMinDist", ENT_OFFSET(m_fadeMinDist), 4, 0, SPROP_RAWBITS),
    SendPropFloat("m_fadeMaxDist", ENT_OFFSET(m_fadeMaxDist), 4, 0, SPROP_RAWBITS),
    SendPropFloat("m_flFadeScale", ENT_OFFSET(m_flFadeScale), 4, 0, SPROP_RAWBITS),
    SendPropInt("m_nMinCPULevel", ENT_OFFSET(m_nMinCPULevel), 1, 3, SPROP_UNSIGNED),
    SendPropInt("m_nMaxCPULevel", ENT_OFFSET(m_nMaxCPULevel), 1, 3, SPROP_UNSIGNED),
    SendPropInt("m_nMinGPULevel", ENT_OFFSET(m_nMinGPULevel), 1, 3, SPROP_UNSIGNED),
    SendPropInt("m_nMaxGPULevel", ENT_OFFSET(m_nMaxGPULevel), 1, 3, SPROP_UNSIGNED),
    END_SEND_TABLE()

#undef ENT_OFFSET
#undef ENT_SIZE
        DATADESC_WARNINGS_ON

    static CServerClassRecord g_CBaseEntity_ClassReg("CBaseEntity", &DT_BaseEntity::g_SendTable);

ServerClass *CBaseEntity::GetServerClass() { return &g_CBaseEntity_ClassReg; }
