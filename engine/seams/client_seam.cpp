// Stand-in for the client state until it exists: never connected.
#include "client/client.h"

CClientState &GetBaseLocalClient() {
  static CClientState s_Client;
  return s_Client;
}
