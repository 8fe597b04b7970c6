// The typed key-value store behind the engine's registry access: keys are
// backslash paths below the current user's branch ("Software\Morvane\..."),
// each holding named values that are either 32-bit numbers or text. A type
// is kept: reading a number as text fails and the other way round.
//
// The engine reaches the store through RegistryStore(): the platform's
// current-user store (os/os_registry.h) unless SetRegistryStore put
// another in its place. Main thread only.
#pragma once

#include "basis0/platform.h"

class IRegistryStore {
public:
  // Creates the key (and the keys above it) when missing; false when it
  // cannot be made. A store may only record a key once it holds a value.
  virtual bool CreateKey(const char *pKey) = 0;
  virtual bool KeyExists(const char *pKey) = 0;
  // False when the key does not exist.
  virtual bool SetInt(const char *pKey, const char *pValue, int32 nValue) = 0;
  virtual bool SetString(const char *pKey, const char *pValue, const char *pText) = 0;
  // False when the key or value is missing or holds the other type.
  virtual bool GetInt(const char *pKey, const char *pValue, int32 *pOut) = 0;
  // Also false when the text and its terminator do not fit in nOutSize
  // bytes; pOut is then left as it was.
  virtual bool GetString(const char *pKey, const char *pValue, char *pOut, int nOutSize) = 0;

protected:
  ~IRegistryStore() = default;
};

IRegistryStore *RegistryStore();
// Null goes back to the platform store.
void SetRegistryStore(IRegistryStore *pStore);
