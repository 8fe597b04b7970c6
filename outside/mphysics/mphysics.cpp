// The physics and collision systems, as systems that start and hold no
// physics objects yet.
#include "mphysics/imphysics.h"

#include "appframework/baseappsystem.h"

namespace {
class CPhysics final : public CBaseAppSystem<IPhysics> {};
class CPhysicsCollision final : public CBaseAppSystem<IPhysicsCollision> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CPhysics, IPhysics, MPHYSICS_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CPhysicsCollision, IPhysicsCollision, MPHYSICS_COLLISION_INTERFACE_VERSION);
