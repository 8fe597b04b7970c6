// Stands in for the client state (one local client, never connected) and the remote performance test.
#include "client/client.h"

CClientState &GetBaseLocalClient() {
  static CClientState s_Client;
  return s_Client;
}

void ForgetRemotePerfClient(int) {}
