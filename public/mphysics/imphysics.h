// mphysics: the physics simulation and the collision models it and the
// world's traces use. Both are application systems; collision and
// simulation operations are added as the engine comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define MPHYSICS_INTERFACE_VERSION "MPhysics031"
#define MPHYSICS_COLLISION_INTERFACE_VERSION "MPhysicsCollision007"
#define MPHYSICS_SURFACEPROPS_INTERFACE_VERSION "MPhysicsSurfaceProps001"

// One collision solid; its form is the physics module's own.
class CPhysCollide;

// The collision set of one model: its solids and the key text that
// describes them ("solid" blocks, "materialtable"). Filled and emptied by
// IPhysicsCollision; the holder keeps it between the two.
struct vcollide_t {
  int solidCount = 0;
  CPhysCollide **solids = nullptr;
  char *keyText = nullptr; // NUL-terminated
};

class IPhysics : public IAppSystem {};

class IPhysicsCollision : public IAppSystem {
public:
  // Loads a set of solidCount solids from a map's or model's collision data:
  // dataSize bytes of solids followed by the key text (keySize bytes, not
  // necessarily terminated). Bad data leaves the set empty.
  virtual void VCollideLoad(vcollide_t *pOutput, int solidCount, const char *pData, int dataSize,
                            int keySize) = 0;
  // Frees what VCollideLoad filled and empties the set.
  virtual void VCollideUnload(vcollide_t *pVCollide) = 0;
};

class IPhysicsSurfaceProps : public IAppSystem {
public:
  // The index of a surface property by name; -1 when there is none.
  virtual int GetSurfaceIndex(const char *pSurfacePropName) const = 0;
};
