// NPC hulls: the table of the twelve box sizes NPCs navigate with, by hull
// number. The navigation code reads names, bits, trace masks and sizes from
// here; the table is fixed for the library's lifetime.
#pragma once

#include "mathlib/vector.h"

enum Hull_t {
  HULL_HUMAN,
  HULL_SMALL_CENTERED,
  HULL_WIDE_HUMAN,
  HULL_TINY,
  HULL_WIDE_SHORT,
  HULL_MEDIUM,
  HULL_TINY_CENTERED,
  HULL_LARGE,
  HULL_LARGE_CENTERED,
  HULL_MEDIUM_TALL,
  HULL_TINY_FLUID,
  HULL_MEDIUMBIG,
  NUM_HULLS,
};

namespace NAI_Hull {
// Every accessor takes a hull number 0 to NUM_HULLS - 1.
const Vector &Mins(int id);
const Vector &Maxs(int id);
const Vector &SmallMins(int id);
const Vector &SmallMaxs(int id);
float Width(int id);  // box maximum y minus minimum y
float Length(int id); // box maximum x minus minimum x
float Height(int id); // box maximum z minus minimum z
int Bits(int id);
const char *Name(int id);
unsigned int TraceMask(int id);
// The hull whose name matches without regard to case; HULL_HUMAN when none.
Hull_t LookupId(const char *szName);
} // namespace NAI_Hull
