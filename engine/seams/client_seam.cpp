// Stands in for the client state: one local client, never connected.
#include "client/client.h"

CClientState &GetBaseLocalClient() {
  static CClientState s_Client;
  return s_Client;
}
