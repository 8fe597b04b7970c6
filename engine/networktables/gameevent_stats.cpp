// "net_dumpeventstats": per event, how many were serialized and
// unserialized and how many bits they took.
#include "gameeventmanager.h"

#include "basis1/strtools.h"

#include <algorithm>
#include <cstring>

void CGameEventManager::DumpEventNetworkStats() {
  AUTO_LOCK(m_Mutex);
  int nWidth = int(strlen("Name"));
  for (const CGameEventDescriptor *descriptor : m_GameEvents)
    nWidth = std::max(nWidth, int(strlen(m_EventMap.GetElementName(descriptor->elementIndex))));

  Msg("%*s  Out    In  OutBits InBits  OutSize InSize  Notes\n", nWidth, "Name");
  for (const CGameEventDescriptor *descriptor : m_GameEvents) {
    const char *name = m_EventMap.GetElementName(descriptor->elementIndex);
    if (!name || !name[0] || (descriptor->numSerialized == 0 && descriptor->numUnSerialized == 0))
      continue;
    const int nOutSize =
        descriptor->numSerialized ? descriptor->totalSerializedBits / descriptor->numSerialized : 0;
    const int nInSize =
        descriptor->numUnSerialized ? descriptor->totalUnserializedBits / descriptor->numUnSerialized : 0;
    Msg("%*s %5d %5d %7d %7d %7d %7d", nWidth, name, descriptor->numSerialized, descriptor->numUnSerialized,
        descriptor->totalSerializedBits, descriptor->totalUnserializedBits, nOutSize, nInSize);
    if (descriptor->local)
      Msg(" local");
    if (descriptor->reliable)
      Msg(" reliable");
    Msg("\n");
  }
}
