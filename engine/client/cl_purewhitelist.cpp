// The server's pure-file whitelist on the client: fetched from the server's
// query-information table at sign-on, kept by the base client state, and
// reported.
#include "client/cl_precache.h"

#include "client/client.h"
#include "content/purewhitelist.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "networkstringtabledefs.h"

void CL_FetchPureServerWhitelist() {
  CClientState &cl = GetBaseLocalClient();
  if (cl.m_nMaxClients < 2 || cl.m_bRelayServer)
    return;
  CPureServerWhitelist *pWhitelist = nullptr;
  if (INetworkStringTable *pTable = cl.m_pServerStartupTable) {
    const int index = pTable->FindStringIndex("PureServerWhitelist");
    int length = 0;
    const void *pData = index == INVALID_STRING_INDEX ? nullptr : pTable->GetStringUserData(index, &length);
    if (pData) {
      pWhitelist = CPureServerWhitelist::Create(g_pFullFileSystem);
      if (!pWhitelist->Decode(pData, length)) {
        // Damaged data from the server: no whitelist rather than part of one.
        pWhitelist->Release();
        pWhitelist = nullptr;
      }
    }
  }
  if (pWhitelist) {
    ConMsg("Got pure server whitelist: sv_pure = %d.\n", pWhitelist->IsInFullyPureMode() ? 2 : 1);
    CL_ApplyPureServerWhitelist(pWhitelist);
    pWhitelist->Release(); // the client state holds its own reference
  } else {
    ConMsg("No pure server whitelist. sv_pure = 0\n");
    CL_ApplyPureServerWhitelist(nullptr);
  }
}

void CL_ApplyPureServerWhitelist(CPureServerWhitelist *pWhitelist) {
  CClientState &cl = GetBaseLocalClient();
  if (pWhitelist)
    pWhitelist->AddRef();
  CL_ReleasePureServerWhitelist(cl.m_pFileWhitelist);
  cl.m_pFileWhitelist = pWhitelist;
  // The file system asks the lists about every file it opens once it takes
  // them; until it does the client only reports file hashes under a
  // whitelist.
  cl.m_bCheckFileCRCs = pWhitelist != nullptr;
}

void CL_ReleasePureServerWhitelist(CPureServerWhitelist *pWhitelist) {
  if (pWhitelist)
    pWhitelist->Release();
}

void CL_PrintWhitelistInfo() {
  const CPureServerWhitelist *pWhitelist = GetBaseLocalClient().m_pFileWhitelist;
  if (!pWhitelist) {
    ConMsg("The server is using sv_pure = 0 (no whitelist).\n");
  } else if (pWhitelist->IsInFullyPureMode()) {
    ConMsg("The server is using sv_pure = 2.\n");
  } else {
    ConMsg("The server is using sv_pure = 1.\n");
    pWhitelist->PrintWhitelistContents();
  }
}
