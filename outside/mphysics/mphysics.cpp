// The physics and collision systems. Collision sets are kept as the bytes
// they were loaded from until collision models are built from them; no
// surface properties are loaded yet.
#include "mphysics/imphysics.h"

#include "appframework/baseappsystem.h"

#include <cstring>
#include <vector>

class CPhysCollide {
public:
  std::vector<char> data;
};

namespace {
class CPhysics final : public CBaseAppSystem<IPhysics> {};

class CPhysicsCollision final : public CBaseAppSystem<IPhysicsCollision> {
public:
  void VCollideLoad(vcollide_t *pOutput, int solidCount, const char *pData, int dataSize,
                    int keySize) override {
    *pOutput = vcollide_t{};
    // A count from the file beyond one solid per byte is corrupt, and must
    // not size an allocation.
    if (solidCount <= 0 || dataSize < 0 || keySize < 0 || !pData || solidCount > dataSize)
      return;
    // Until solids have a form, the first holds every solid's bytes.
    pOutput->solidCount = solidCount;
    pOutput->solids = new CPhysCollide *[solidCount]();
    pOutput->solids[0] = new CPhysCollide{std::vector<char>(pData, pData + dataSize)};
    pOutput->keyText = new char[size_t(keySize) + 1];
    std::memcpy(pOutput->keyText, pData + dataSize, size_t(keySize));
    pOutput->keyText[keySize] = '\0';
  }
  void VCollideUnload(vcollide_t *pVCollide) override {
    for (int i = 0; i < pVCollide->solidCount; ++i)
      delete pVCollide->solids[i];
    delete[] pVCollide->solids;
    delete[] pVCollide->keyText;
    *pVCollide = vcollide_t{};
  }
};

class CPhysicsSurfaceProps final : public CBaseAppSystem<IPhysicsSurfaceProps> {
public:
  int GetSurfaceIndex(const char *) const override { return -1; }
};
} // namespace

EXPOSE_SINGLE_INTERFACE(CPhysics, IPhysics, MPHYSICS_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CPhysicsCollision, IPhysicsCollision, MPHYSICS_COLLISION_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CPhysicsSurfaceProps, IPhysicsSurfaceProps, MPHYSICS_SURFACEPROPS_INTERFACE_VERSION);
