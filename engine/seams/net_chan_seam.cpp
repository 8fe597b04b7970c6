// Stands in for the demo player's side of the network channel: no demo yields packets.
#include "net/net_chan.h"

void CNetChan::ProcessPlayback() {}
