// An entity's collision property (m_Collision): its collision box, solid
// type and flags, trigger bloat and surrounding-box kind, seen by traces,
// triggers and the spatial partition through ICollideable. Embedded in every
// entity and bound to it at construction. This is the property's record,
// description and plain setters; the surrounding-box computation and the
// partition entry come with the rest of the collision code. Main (server)
// thread only.
#pragma once

#include "datadesc/datadesc.h"
#include "icollideable.h"
#include "mathlib/vector.h"

class CBaseEntity;

class CCollisionProperty : public ICollideable {
  DECLARE_SIMPLE_DATADESC();

public:
  CCollisionProperty() = default;
  CCollisionProperty(const CCollisionProperty &) = delete;
  CCollisionProperty &operator=(const CCollisionProperty &) = delete;

  // Binds the property to its entity and resets every field to zero.
  void Init(CBaseEntity *pEntity);

  // ICollideable.
  IHandleEntity *GetEntityHandle() override;
  const Vector &OBBMins() const override { return m_vecMins; }
  const Vector &OBBMaxs() const override { return m_vecMaxs; }
  SolidType_t GetSolid() const override { return SolidType_t(m_nSolidType); }
  int GetSolidFlags() const override { return m_usSolidFlags; }
  int GetCollisionGroup() const override;

  // Each stores a changed value through the entity's change notice.
  void SetSolid(SolidType_t val);
  void SetSolidFlags(int flags);
  void AddSolidFlags(int flags) { SetSolidFlags(m_usSolidFlags | flags); }
  void RemoveSolidFlags(int flags) { SetSolidFlags(m_usSolidFlags & ~flags); }
  bool IsSolidFlagSet(int flags) const { return (m_usSolidFlags & flags) != 0; }
  // Stores the box and its radius (half the diagonal); the surrounding box
  // is then stale.
  void SetCollisionBounds(const Vector &mins, const Vector &maxs);
  float BoundingRadius() const { return m_flRadius; }
  Vector OBBCenter() const { return (m_vecMins + m_vecMaxs) * 0.5f; }
  // The centre of the collision box in world space.
  Vector WorldSpaceCenter() const;
  void MarkSurroundingBoundsDirty();
  // How the surrounding box is found (SurroundingBoundsType_t).
  int GetSurroundingBoundsType() const { return m_nSurroundType; }
  // Queues the entity's spatial-partition entry for an update.
  void MarkPartitionHandleDirty();

private:
  void NetworkStateChanged(void *pVar);

  CBaseEntity *m_pOuter = nullptr;
  Vector m_vecMins;
  Vector m_vecMaxs;
  unsigned short m_usSolidFlags = 0;
  unsigned char m_nSolidType = SOLID_NONE;
  unsigned char m_triggerBloat = 0;
  float m_flRadius = 0.0f;
  unsigned short m_Partition = 0xFFFF;
  unsigned char m_nSurroundType = 0;
  Vector m_vecSpecifiedSurroundingMins;
  Vector m_vecSpecifiedSurroundingMaxs;
  Vector m_vecSurroundingMins;
  Vector m_vecSurroundingMaxs;
};
