#include "navigation/ai_hull.h"

#include "basis1/strtools.h"

namespace {

struct Hull_Bounds_t {
  int bits;
  const char *pName;
  Vector mins, maxs;
  Vector smallMins, smallMaxs;
  unsigned int traceMask;
};

// Bit 0x200 is not used by any hull.
const Hull_Bounds_t s_Hull[NUM_HULLS] = {
    {0x1, "HUMAN_HULL", {-13, -13, 0}, {13, 13, 72}, {-8, -8, 0}, {8, 8, 72}, 0x2000b},
    {0x2, "SMALL_CENTERED_HULL", {-20, -20, -20}, {20, 20, 20}, {-12, -12, -12}, {12, 12, 12}, 0x2000b},
    {0x4, "WIDE_HUMAN_HULL", {-15, -15, 0}, {15, 15, 72}, {-10, -10, 0}, {10, 10, 72}, 0x2000b},
    {0x8, "TINY_HULL", {-12, -12, 0}, {12, 12, 24}, {-12, -12, 0}, {12, 12, 24}, 0x2000b},
    {0x10, "WIDE_SHORT_HULL", {-35, -35, 0}, {35, 35, 32}, {-20, -20, 0}, {20, 20, 32}, 0x2000b},
    {0x20, "MEDIUM_HULL", {-16, -16, 0}, {16, 16, 64}, {-8, -8, 0}, {8, 8, 64}, 0x2000b},
    {0x40, "TINY_CENTERED_HULL", {-8, -8, -4}, {8, 8, 4}, {-8, -8, -4}, {8, 8, 4}, 0x2000b},
    {0x80, "LARGE_HULL", {-40, -40, 0}, {40, 40, 100}, {-40, -40, 0}, {40, 40, 100}, 0x2000b},
    {0x100, "LARGE_CENTERED_HULL", {-38, -38, -38}, {38, 38, 38}, {-30, -30, -30}, {30, 30, 30}, 0x2000b},
    {0x400, "MEDIUM_TALL_HULL", {-18, -18, 0}, {18, 18, 100}, {-12, -12, 0}, {12, 12, 100}, 0x2000b},
    {0x800,
     "TINY_FLUID_HULL",
     {-6.5f, -6.5f, 0},
     {6.5f, 6.5f, 13},
     {-6.5f, -6.5f, 0},
     {6.5f, 6.5f, 13},
     0x20003},
    {0x1000, "MEDIUMBIG_HULL", {-17, -17, 0}, {17, 17, 69}, {-15, -15, 0}, {15, 15, 69}, 0x2000b},
};

} // namespace

namespace NAI_Hull {

const Vector &Mins(int id) { return s_Hull[id].mins; }
const Vector &Maxs(int id) { return s_Hull[id].maxs; }
const Vector &SmallMins(int id) { return s_Hull[id].smallMins; }
const Vector &SmallMaxs(int id) { return s_Hull[id].smallMaxs; }
float Width(int id) { return s_Hull[id].maxs.y - s_Hull[id].mins.y; }
float Length(int id) { return s_Hull[id].maxs.x - s_Hull[id].mins.x; }
float Height(int id) { return s_Hull[id].maxs.z - s_Hull[id].mins.z; }
int Bits(int id) { return s_Hull[id].bits; }
const char *Name(int id) { return s_Hull[id].pName; }
unsigned int TraceMask(int id) { return s_Hull[id].traceMask; }

Hull_t LookupId(const char *szName) {
  if (szName) {
    for (int i = 0; i < NUM_HULLS; ++i)
      if (Q_stricmp(szName, s_Hull[i].pName) == 0)
        return Hull_t(i);
  }
  return HULL_HUMAN;
}

} // namespace NAI_Hull
