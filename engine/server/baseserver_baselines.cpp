// Instance baselines: the encoded default state of each server class, kept
// in the game server's "instancebaseline" string table. Snapshot writers
// read them from several threads at once; packing jobs add them.
#include "baseserver.h"

#include "server.h"
#include "sv_cvars.h"

#include "basis0/threadtools.h"
#include "networkstringtabledefs.h"
#include "server_class.h"

#include "basis1/strtools.h"
#include "edict.h"
#include "host/sys.h"

namespace {

constexpr int kNoBaseline = 0xFFFF;
// Held only around the table lookup and the read of the entry.
CThreadFastMutex g_InstanceBaselineMutex;
const unsigned char kDummyBaseline[1] = {0};

} // namespace

CThreadFastMutex &SV_InstanceBaselineMutex() { return g_InstanceBaselineMutex; }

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

void SV_EnsureInstanceBaseline(ServerClass *pServerClass, int iEdict, const void *pData, int nBytes) {
  const edict_t *pEdict = sv.edicts && iEdict >= 0 && iEdict < sv.max_edicts ? &sv.edicts[iEdict] : nullptr;
  if (!pEdict || !pEdict->m_pUnk)
    Sys_Error("SV_EnsureInstanceBaseline: edict %d missing ent", iEdict);
  if (pServerClass->m_InstanceBaselineIndex != kNoBaseline)
    return;
  // The check and the insertion are one step: packing jobs on several
  // threads may meet the same class's first entity.
  g_InstanceBaselineMutex.Lock();
  if (pServerClass->m_InstanceBaselineIndex == kNoBaseline) {
    char idString[32];
    Q_snprintf(idString, sizeof(idString), "%d", pServerClass->m_ClassID);
    INetworkStringTable *pTable = sv.GetInstanceBaselineTable();
    const int index = pTable ? pTable->AddString(true, idString, nBytes, pData) : INVALID_STRING_INDEX;
    pServerClass->m_InstanceBaselineIndex = index;
  }
  g_InstanceBaselineMutex.Unlock();
}
