// Map keys applied to described fields, and keyed fields read back as text.
// The value of a key comes from the map's entity text, so any text is
// accepted: numbers that do not parse read as 0, missing components as 0.
// Keys and external names compare ignoring ASCII case; the first entry of
// the chain that takes the key wins, so a derived class's entry hides its
// base's. Main (server) thread only.
#pragma once

struct datamap_t;
struct typedescription_t;

// Applies the key to the first of the entries with FTYPEDESC_KEY whose
// external name is the key, looking into count-1 embedded structures (their
// whole chain) first; false when none takes it.
bool ParseKeyIntoFields(void *pObject, const typedescription_t *pFields, int fieldCount, const char *szKeyName,
                        const char *szValue);
// The same over a class's chain, its own entries first.
bool ParseKeyIntoDataMap(void *pObject, const datamap_t *pMap, const char *szKeyName, const char *szValue);

// Writes the keyed field's value as text into szValue (at most iMaxLen bytes
// with the terminator): floats "%f", vectors "%f %f %f", integers "%d",
// colours "%d %d %d %d", strings as they are. False when no entry has the
// key, or when its type has no text form (custom fields, matrices).
bool ReadKeyFromFields(const void *pObject, const typedescription_t *pFields, int fieldCount, const char *szKeyName,
                       char *szValue, int iMaxLen);
bool ReadKeyFromDataMap(const void *pObject, const datamap_t *pMap, const char *szKeyName, char *szValue,
                        int iMaxLen);
