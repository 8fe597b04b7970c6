// The host's own network identity: its name and the IPv4 addresses of its
// network interfaces.
#pragma once

#include <cstdint>

namespace os {

// The host's name, terminated and cut to size; false when the system does
// not tell.
bool GetHostName(char *pName, int nSize);

struct NetInterfaceAddress_t {
  char szAddress[16];     // dotted IPv4 text
  char szDescription[64]; // the interface's name
};

// The IPv4 addresses of the interfaces that are up, leaving out loopback
// interfaces and 0.0.0.0; at most nMax of them. Answers how many were
// written, -1 when the system gave no list.
int GetNetInterfaceAddresses(NetInterfaceAddress_t *pOut, int nMax);

} // namespace os
