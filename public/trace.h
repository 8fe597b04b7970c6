// The result of a trace (trace_t) and the vocabulary of contents bits, solid
// types and solid flags that the collision code interprets. trace_t crosses
// module boundaries by value: the engine fills it, both game libraries read
// it. The request is Ray_t (ray.h).
#pragma once

#include "basis0/platform.h"
#include "bspflags.h"
#include "mathlib/vector.h"
#include "mathlib/vplane.h"

#include <cstring>

// The plane a trace hit: normal, dist, type (0-2 axial, else 3+), sign bits.
using cplane_t = CollisionPlane;

// ICollideable::GetSolid.
enum SolidType_t {
  SOLID_NONE = 0,
  SOLID_BSP = 1,      // a brush model of the map
  SOLID_BBOX = 2,     // an axis-aligned box at the collision origin
  SOLID_OBB = 3,      // an oriented box
  SOLID_CUSTOM = 5,   // the collideable's own TestCollision
  SOLID_VPHYSICS = 6, // a physics collision model
};

// ICollideable::GetSolidFlags.
enum SolidFlags_t {
  FSOLID_CUSTOMRAYTEST = 0x1,
  FSOLID_CUSTOMBOXTEST = 0x2,
  FSOLID_NOT_SOLID = 0x4,
  FSOLID_TRIGGER = 0x8,      // in the partition's trigger list
  FSOLID_NOT_STANDABLE = 0x10,
  FSOLID_VOLUME_CONTENTS = 0x20,
  FSOLID_FORCE_WORLD_ALIGNED = 0x40,
  FSOLID_USE_TRIGGER_BOUNDS = 0x80,
  FSOLID_ROOT_PARENT_ALIGNED = 0x100,
  FSOLID_TRIGGER_TOUCH_DEBRIS = 0x200,
};

// A surface that was hit: the brush side's texture name, "**empty**",
// "**displacement**" or "**studio**".
struct csurface_t {
  const char *name;
  int16 surfaceProps; // physics surface-property index
  uint16 flags;
};

// The one empty surface every cleared trace points at.
inline constexpr char TRACE_EMPTY_SURFACE_NAME[] = "**empty**";

class IHandleEntity;

struct trace_t {
  Vector startPos; // the caller's start; moved to where the sweep left solid
  Vector endPos;
  cplane_t plane;
  float fraction; // part of the delta travelled; 1: nothing hit
  int contents;
  uint16 dispFlags;
  bool allSolid;
  bool startSolid;
  float fractionLeftSolid; // with startSolid: where the sweep left solid, 1 never
  csurface_t surface;
  int hitGroup;
  int16 physicsBone;
  uint16 worldSurfaceIndex; // brush side's index in the map's surface table
  IHandleEntity *entity;    // null when nothing was hit
  int hitbox;               // for a static prop: its index + 1

  // Everything zero, then fraction 1 and the empty surface.
  void Clear() {
    std::memset(static_cast<void *>(this), 0, sizeof(*this));
    fraction = 1.0f;
    fractionLeftSolid = 0.0f;
    surface.name = TRACE_EMPTY_SURFACE_NAME;
  }
  // Something was hit or the sweep began in solid.
  bool DidHit() const { return fraction < 1.0f || allSolid || startSolid; }
};
