// Shared by the KeyValues sources of this library.
#pragma once

#include "mstdlib/ikeyvaluessystem.h"

// The key-values system, asked for once per module rather than through the
// library call on every use: every node and every text value is allocated
// and freed through it.
inline IKeyValuesSystem *KeyValuesMemory() {
  static IKeyValuesSystem *const s_pSystem = KeyValuesSystem();
  return s_pSystem;
}
