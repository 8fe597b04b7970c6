// Instance baselines: the encoded default state of each server class, kept
// in the game server's "instancebaseline" string table. Snapshot writers
// read them from several threads at once.
#include "baseserver.h"

#include "server.h"
#include "sv_cvars.h"

#include "basis0/threadtools.h"
#include "networkstringtabledefs.h"
#include "server_class.h"

#include "host/sys.h"

namespace {

constexpr int kNoBaseline = 0xFFFF;
// Held only around the table lookup and the read of the entry.
CThreadFastMutex g_InstanceBaselineMutex;
const unsigned char kDummyBaseline[1] = {0};

} // namespace

bool SV_GetInstanceBaseline(ServerClass *pClass, void const **pData, int *pDatalen) {
  if (!sv_instancebaselines.GetBool()) {
    *pData = kDummyBaseline;
    *pDatalen = 1;
    return true;
  }
  if (pClass->m_InstanceBaselineIndex == kNoBaseline)
    Sys_Error("SV_GetInstanceBaseline: missing instance baseline for class '%s'", pClass->GetName());

  g_InstanceBaselineMutex.Lock();
  INetworkStringTable *pTable = sv.GetInstanceBaselineTable();
  int nLength = 0;
  const void *pBaseline = nullptr;
  if (pTable && pClass->m_InstanceBaselineIndex < pTable->GetNumStrings())
    pBaseline = pTable->GetStringUserData(pClass->m_InstanceBaselineIndex, &nLength);
  g_InstanceBaselineMutex.Unlock();
  *pData = pBaseline;
  *pDatalen = nLength;
  return pBaseline != nullptr;
}
