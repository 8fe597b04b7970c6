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
#include "mathlib/matrix3x4.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

class CBaseEntity;

// How the surrounding (culling) box is found.
enum SurroundingBoundsType_t {
  SURROUND_COLLISION_BOUNDS = 0,
  SURROUND_BEST_COLLISION_BOUNDS,
  SURROUND_HITBOXES,
  SURROUND_SPECIFIED_BOUNDS,
  SURROUND_GAME_CODE,
  SURROUND_ROTATION_EXPANDED_BOUNDS,
  SURROUND_COLLISION_BOUNDS_NO_PHYSICS,
  SURROUND_SEQUENCE_BOUNDS,
};

// The partition lists an entity's entry belongs to.
enum : int {
  PARTITION_SOLID = 0x1,
  PARTITION_TRIGGERS = 0x2,
  PARTITION_NONSTATIC = 0x10,
  PARTITION_GAME_MOVEMENT = 0x400,
};

class CCollisionProperty : public ICollideable {
  DECLARE_SIMPLE_DATADESC();

public:
  CCollisionProperty() = default;
  ~CCollisionProperty();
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
  // Solid: a solid type other than none and no FSOLID_NOT_SOLID.
  bool IsSolid() const { return m_nSolidType != SOLID_NONE && !(m_usSolidFlags & FSOLID_NOT_SOLID); }
  // Stores the box and its radius (half the diagonal); the surrounding box
  // is then stale.
  void SetCollisionBounds(const Vector &mins, const Vector &maxs);
  float BoundingRadius() const { return m_flRadius; }
  Vector OBBCenter() const { return (m_vecMins + m_vecMaxs) * 0.5f; }
  // The centre of the collision box in world space.
  Vector WorldSpaceCenter() const;
  // The surrounding (culling) box is recomputed at its next use and the
  // partition entry queued; only for entities in an engine slot but the world.
  void MarkSurroundingBoundsDirty();
  // How the surrounding box is found (SurroundingBoundsType_t); type 3
  // takes the box given.
  int GetSurroundingBoundsType() const { return m_nSurroundType; }
  void SetSurroundingBoundsType(int type, const Vector *pMins = nullptr, const Vector *pMaxs = nullptr);
  // Queues the entity's spatial-partition entry for an update (once until
  // the next flush).
  void MarkPartitionHandleDirty();
  // The flush's update of one entry; the lists an entity belongs in.
  void UpdatePartition();
  void DestroyPartitionHandle();
  int GetPartitionMask() const;
  unsigned short GetPartitionHandle() const { return m_Partition; }

  // Collision space: world space moved to the absolute origin when world
  // aligned (flag, box or no solid type, or no rotation), else the entity's frame.
  bool IsBoundsDefinedInEntitySpace() const;
  const Vector &GetCollisionOrigin() const;
  const QAngle &GetCollisionAngles() const;
  const matrix3x4_t &CollisionToWorldTransform() const;
  void CollisionToWorldSpace(const Vector &in, Vector *pResult) const;
  void WorldToCollisionSpace(const Vector &in, Vector *pResult) const;
  void CollisionAABBToWorldAABB(const Vector &entityMins, const Vector &entityMaxs, Vector *pWorldMins,
                                Vector *pWorldMaxs) const;
  void NormalizedToWorldSpace(const Vector &in, Vector *pResult) const;
  bool IsPointInBounds(const Vector &vecWorldPt) const;
  void CalcNearestPoint(const Vector &vecWorldPt, Vector *pVecNearestWorldPt) const;
  float CalcDistanceFromPoint(const Vector &vecWorldPt) const;
  // The collision box as a world box, bloated for triggers.
  void WorldSpaceTriggerBounds(Vector *pVecWorldMins, Vector *pVecWorldMaxs) const;
  // The surrounding box by its type, cached relative to the origin.
  void WorldSpaceSurroundingBounds(Vector *pVecMins, Vector *pVecMaxs) override;
  // The trigger flags a trigger needs to touch this entity.
  int GetRequiredTriggerFlags() const;

private:
  void NetworkStateChanged(void *pVar);
  // Moves the partition entry to the lists of GetPartitionMask.
  void UpdatePartitionLists();
  // After losing solidity: touches are looked at again.
  void CheckForUntouch();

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
