// One response context of an entity (a name, a value and an expiry time),
// read by the response rules. This is the record and its description; the
// contexts' operations come with the response code.
#pragma once

#include "datadesc/datadesc.h"
#include "string_t.h"

class ISaveRestoreOps;

struct ResponseContext_t {
  DECLARE_SIMPLE_DATADESC();

  string_t m_iszName;
  string_t m_iszValue;
  float m_fExpirationTime = 0.0f; // 0: never expires
};

// The save operations of an entity's array of contexts.
ISaveRestoreOps *GetResponseContextsSaveRestoreOps();
