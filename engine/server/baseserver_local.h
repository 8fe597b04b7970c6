// Helpers shared by the base server's files; not for the rest of the engine.
#pragma once

#include "basis1/netadr.h"

// This machine: the loopback connection or 127.0.0.1.
inline bool IsLocalAddress(const netadr_t &adr) { return adr.IsLoopback() || adr.IsLocalhost(); }
