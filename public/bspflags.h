// The flag vocabularies that the map file, the collision code and both game
// libraries share: contents bits of leaves and brushes, surface flags of
// texture infos, and the axis types of planes. Defined once here so that a
// file may include the map records and the trace records together.
#pragma once

// Contents bits the map format and the collision code act on; the other bits
// are carried through as the map and the game libraries define them.
constexpr int CONTENTS_EMPTY = 0;
constexpr int CONTENTS_SOLID = 0x1; // leaf 0 of every map has exactly this
// A brush whose masked contents are exactly this is passed through by masks
// with MASK_SKIP_NODRAW_BRUSHES when one of its sides is SURF_NODRAW.
constexpr int CONTENTS_NODRAW_PASSABLE = 0x80;
constexpr int MASK_SKIP_NODRAW_BRUSHES = 0x2000; // mask-only
constexpr int CONTENTS_HITBOX = 0x40000000;      // mask-only: hitboxes, not hulls
constexpr int MASK_ALL = int(0xFFFFFFFFu);

// Texture-info flags; the low 16 bits are a surface's flags.
constexpr int SURF_SKY = 0x4;
constexpr int SURF_WARP = 0x8; // water surface
constexpr int SURF_TRANS = 0x10;
constexpr int SURF_NODRAW = 0x80;
constexpr int SURF_NOLIGHT = 0x400;
constexpr int SURF_BUMPLIGHT = 0x800;

// Plane types: 0-2 the normal is that axis; 3 and up any other normal.
constexpr int PLANE_X = 0;
constexpr int PLANE_Y = 1;
constexpr int PLANE_Z = 2;
constexpr int PLANE_ANYX = 3;
