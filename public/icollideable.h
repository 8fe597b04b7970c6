// The collision shape of an entity as traces, triggers and the spatial
// partition see it. Owned by the entity (its collision property); main
// (server) thread, except the partition's readers, which take its lock.
// The operations the collision code asks of it join as it lands.
#pragma once

#include "mathlib/vector.h"
#include "trace.h"

class IHandleEntity;

class ICollideable {
public:
  virtual IHandleEntity *GetEntityHandle() = 0;
  // The collision box in collision space.
  virtual const Vector &OBBMins() const = 0;
  virtual const Vector &OBBMaxs() const = 0;
  virtual SolidType_t GetSolid() const = 0;
  virtual int GetSolidFlags() const = 0;
  virtual int GetCollisionGroup() const = 0;
  // The world box that encloses the entity (for culling and overlays).
  virtual void WorldSpaceSurroundingBounds(Vector *pVecMins, Vector *pVecMaxs) = 0;

protected:
  ~ICollideable() = default;
};
