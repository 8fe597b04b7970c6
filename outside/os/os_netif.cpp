// Host name and interface addresses over gethostname and getifaddrs.
#include "os/os_netif.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace os {

bool GetHostName(char *pName, int nSize) {
  if (!pName || nSize <= 0)
    return false;
  if (gethostname(pName, size_t(nSize)) != 0) {
    pName[0] = '\0';
    return false;
  }
  pName[nSize - 1] = '\0'; // a cut name need not be terminated
  return true;
}

int GetNetInterfaceAddresses(NetInterfaceAddress_t *pOut, int nMax) {
  ifaddrs *pList = nullptr;
  if (getifaddrs(&pList) != 0)
    return -1;
  int nCount = 0;
  for (const ifaddrs *p = pList; p && nCount < nMax; p = p->ifa_next) {
    if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET || (p->ifa_flags & IFF_LOOPBACK) || !(p->ifa_flags & IFF_UP))
      continue;
    sockaddr_in sin;
    memcpy(&sin, p->ifa_addr, sizeof(sin));
    if (sin.sin_addr.s_addr == 0)
      continue;
    NetInterfaceAddress_t &out = pOut[nCount++];
    if (!inet_ntop(AF_INET, &sin.sin_addr, out.szAddress, sizeof(out.szAddress)))
      out.szAddress[0] = '\0';
    snprintf(out.szDescription, sizeof(out.szDescription), "%s", p->ifa_name ? p->ifa_name : "");
  }
  freeifaddrs(pList);
  return nCount;
}

} // namespace os
