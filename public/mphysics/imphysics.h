// mphysics: the physics simulation and the collision models it and the
// world's traces use. Both are application systems; collision and
// simulation operations are added as the engine comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define MPHYSICS_INTERFACE_VERSION "MPhysics031"
#define MPHYSICS_COLLISION_INTERFACE_VERSION "MPhysicsCollision007"

class IPhysics : public IAppSystem {};
class IPhysicsCollision : public IAppSystem {};
