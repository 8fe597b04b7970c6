// The recording VM's saved state as bytes: the instances (class name, id)
// and the root values (key, type, payload; a script handle as 1 + its
// instance's position, 0 none), all little-endian. Reading checks every
// length and count, so damaged saves are refused whole.
#pragma once

#include "mathlib/vector.h"

#include <cstdint>
#include <string>
#include <vector>

class CUtlBuffer;

struct SavedVMInstance {
  std::string className, id;
};

struct SavedVMValue {
  std::string key;
  int16_t type = 0;
  int32_t intValue = 0; // integers, characters, booleans (0/1)
  float floatValue = 0.0f;
  std::string text;
  Vector vector{0, 0, 0};
  uint32_t instanceRef = 0;
};

struct SavedVMState {
  std::vector<SavedVMInstance> instances;
  std::vector<SavedVMValue> values;
};

void WriteVMState(CUtlBuffer &buf, const SavedVMState &state);
// False, with the state left partial, for bytes that are not a whole state.
bool ReadVMState(CUtlBuffer &buf, SavedVMState &state);
