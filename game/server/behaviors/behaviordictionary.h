// The AI behaviour dictionary: each behaviour class registers at load under
// its class name with its behaviour name, size and create function. Built
// on first use, so registration order does not matter. Main thread only.
#pragma once

#include <cstddef>

class CAI_BehaviorBase;

using BehaviorCreateFn = CAI_BehaviorBase *(*)();

struct BehaviorClassEntry {
  BehaviorCreateFn pfnCreate;
  size_t size;
  char behaviorName[40]; // cut to 39 characters
};

// The same class with the same behaviour name changes nothing; otherwise
// the class's entry is replaced.
void BehaviorDictionary_Register(const char *pBehaviorName, const char *pClassName, size_t size,
                                 BehaviorCreateFn pfnCreate);
// Null for a class that is not registered.
const BehaviorClassEntry *BehaviorDictionary_Find(const char *pClassName);
int BehaviorDictionary_Count();
