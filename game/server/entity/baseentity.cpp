// The base entity's memory, construction and destruction, its place in the
// interface chain, and the change notices of its sent fields.
#include "entity/baseentity.h"

#include "entitylist/entitylist.h"
#include "entitylist/simthinklist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "seams/baseentity_seam.h"
#include "touch/touchlink.h"

#include "basis0/memalloc.h"

#include <cmath>
#include <cstring>

int CBaseEntity::s_nPredictionRandomSeed = -1;

void *CBaseEntity::operator new(size_t size) {
  // Zero-filled: every field the constructor leaves alone starts empty.
  void *pMem = g_pMemAlloc->Alloc(size);
  memset(pMem, 0, size);
  return pMem;
}

void CBaseEntity::operator delete(void *pMem) { g_pMemAlloc->Free(pMem); }

CBaseEntity::CBaseEntity(bool bServerOnly) {
  m_Network.Init(this);
  m_Collision.Init(this);
  m_ClassListIndex = -1;

  m_cellbits = 5;
  m_cellwidth = 1 << m_cellbits;
  UpdateCell();

  SetNetworked(m_bAlternateSorting, false);
  SetNetworked(m_CollisionGroup, 0);
  SetNetworked(m_iParentAttachment, static_cast<unsigned char>(0));

  m_bForcePurgeFixedupStrings = false;
  m_fadeMinDist = 0.0f;
  m_fadeMaxDist = 0.0f;
  m_flFadeScale = 0.0f;
  m_debugOverlays = 0;
  m_pTimedOverlay = nullptr;
  m_pPhysicsObject = nullptr;
  SetNetworked(m_flElasticity, 1.0f);
  SetNetworked(m_flShadowCastDistance, 0.0f);
  SetNetworked(m_clrRender, color32{255, 255, 255, 255});
  m_iInitialTeamNum = 0;
  SetNetworked(m_iTeamNum, 0);
  m_nLastThinkTick = gpGlobals ? gpGlobals->tickcount : 0;
  m_nSimulationTick = -1;
  m_rgflCoordinateFrame = matrix3x4_t(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
  m_nWaterTouch = 0;
  m_nSlimeTouch = 0;

  // No think is scheduled and a motionless entity needs no physics pass.
  m_iEFlags = EFL_USE_PARTITION_WHEN_NOT_SOLID | EFL_NO_THINK_FUNCTION | EFL_NO_GAME_PHYSICS_SIMULATION;

  m_Collision.SetSolid(SOLID_NONE);
  m_Collision.SetSolidFlags(0);
  SetMoveType(MOVETYPE_NONE);
  SetOwnerEntity(nullptr);
  SetCheckUntouch(false);
  SetModelIndex(0);
  m_ModelName = NULL_STRING;
  DispatchUpdateTransmitState();
  m_Collision.SetCollisionBounds(vec3_origin, vec3_origin);
  ClearFlags();
  m_flFriction = 1.0f;
  if (bServerOnly)
    AddEFlags(EFL_SERVER_ONLY);
  if (edict())
    m_Network.MarkPVSInformationDirty();
  AddEFlags(EFL_USE_PARTITION_WHEN_NOT_SOLID);
}

CBaseEntity::~CBaseEntity() {
  MPhysicsDestroyObject();
  PhysicsIntegration_ReleaseEntity(this);
  // The touch-check list holds entities by address.
  SetCheckUntouch(false);
  PhysicsRemoveTouchedList(this);
  PhysicsRemoveGroundList(this);
  DestroyAllDataObjects();
  // The simulation list files entities by slot: a reused slot must not
  // inherit the entry.
  g_SimThinkManager.OnEntityDeleted(this);
  if (m_RefEHandle.IsValid() && g_pEntityList)
    g_pEntityList->RemoveEntity(m_RefEHandle);
  EntityScripts_ReleaseScope(this);
}

void CBaseEntity::SetRefEHandle(const CBaseHandle &handle) {
  m_RefEHandle = handle;
  // Clients tell a reused slot by the low bits of the serial number.
  if (edict())
    edict()->m_NetworkSerialNumber = (handle.ToInt() >> NUM_SERIAL_NUM_SHIFT_BITS) & 0x3FF;
}

void CBaseEntity::SetModelIndex(int index) {
  SetNetworked(m_nModelIndex, static_cast<short>(index));
  DispatchUpdateTransmitState();
}

void CBaseEntity::NetworkStateChanged(void *pVar) {
  const ptrdiff_t offset = static_cast<char *>(pVar) - reinterpret_cast<char *>(this);
  // Offsets of a derived class's members lie past the base; the record keeps 16 bits.
  Assert(offset >= 0 && offset < 0x10000);
  m_Network.NetworkStateChanged(static_cast<unsigned short>(offset));
}

void CBaseEntity::UpdateCell() {
  // Cells count from -16384 on each axis; a coordinate outside the world
  // is held at its edge so the count stays an integer.
  const float half = 16384.0f;
  auto cellOf = [this, half](float a) {
    if (!(a > -half))
      a = -half;
    else if (a > half)
      a = half;
    return a < 0 ? int(std::trunc(a + half)) / m_cellwidth : int(std::trunc(a)) / m_cellwidth + int(half) / m_cellwidth;
  };
  SetNetworked(m_cellX, cellOf(m_vecOrigin.x));
  SetNetworked(m_cellY, cellOf(m_vecOrigin.y));
  SetNetworked(m_cellZ, cellOf(m_vecOrigin.z));
}

