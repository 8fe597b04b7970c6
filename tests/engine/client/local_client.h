// Gives tests a fresh local client state: the connection is dropped and
// the object built anew, as at start-up.
#pragma once

#include "client/client.h"

#include <new>

inline void ResetLocalClient() {
  CClientState &client = GetBaseLocalClient();
  client.Disconnect(false);
  client.~CClientState();
  new (&client) CClientState();
}
