// The precache tables' change callbacks: an entry the server adds or
// changes becomes the client state's item of that index.
#include "cl_precache.h"

#include "client.h"

#include "basis0/dbg.h"
#include "host/host.h"
#include "networkstringtabledefs.h"

void CL_OnModelPrecacheChanged(void *, INetworkStringTable *pTable, int stringNumber, const char *,
                               const void *) {
  CClientState &cl = GetBaseLocalClient();
  if (pTable == cl.m_pModelTable && stringNumber > 0)
    cl.StoreModelItem(stringNumber);
}

void CL_OnGenericPrecacheChanged(void *, INetworkStringTable *pTable, int stringNumber, const char *,
                                 const void *) {
  CClientState &cl = GetBaseLocalClient();
  if (pTable == cl.m_pGenericTable && stringNumber > 0)
    cl.StoreGenericItem(stringNumber);
}

void CL_OnSoundPrecacheChanged(void *, INetworkStringTable *pTable, int stringNumber, const char *,
                               const void *) {
  CClientState &cl = GetBaseLocalClient();
  if (pTable == cl.m_pSoundTable && stringNumber > 0)
    cl.StoreSoundItem(stringNumber);
}

void CL_OnDecalPrecacheChanged(void *, INetworkStringTable *pTable, int stringNumber, const char *,
                               const void *) {
  CClientState &cl = GetBaseLocalClient();
  if (pTable == cl.m_pDecalTable)
    cl.StoreDecalItem(stringNumber);
}

int CL_GetPrecacheUserData(INetworkStringTable *pTable, int index) {
  int length = 0;
  const void *pData = pTable->GetStringUserData(index, &length);
  if (!pData)
    return 0;
  if (length != 1) {
    // The server wrote the entry; bad data ends the connection, not the
    // program.
    Host_Error("CL_GetPrecacheUserData(%d,%d) - length (%d) invalid.", pTable->GetTableId(), index, length);
    return 0;
  }
  return *static_cast<const unsigned char *>(pData);
}
