// The client's sign-on checks against the server: every string table's
// change callback replayed once the client's own are installed, the map's
// and the client library's checksums, and the world model's registration.
#include "client/cl_precache.h"

#include "client/client.h"
#include "cmodel/mapcrc.h"
#include "host/cheatcodes.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_systems.h"
#include "networktables/networkstringtable.h"
#include "networktables/networkstringtablecontainer.h"
#include "server/server.h"
#include "ui/enginemgui.h"
#include "video/ivideomode.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "os/os_module.h"

namespace {

// The progress bar moves on once per this many replayed entries.
constexpr int kEntriesPerProgressStep = 25;

// The client library as the server names it; the file on disk is the
// module that name maps to.
constexpr const char *kClientLibraryName = "bin\\client.dll";

bool PlayingDemo() { return HostSystems().DemoIsPlayingBack(); }

// False when a callback ended the connection: the level's tables are gone
// then, this one included.
bool ReplayTable(const CClientState &cl, CNetworkStringTable *pTable, pfnStringChanged callback) {
  COM_TimestampedLog("String Table Callbacks %s - Start", pTable->GetTableName());
  for (int i = 0; i < pTable->GetNumStrings(); ++i) {
    if (i % kEntriesPerProgressStep == 0)
      EngineMGui()->UpdateProgressBar(PROGRESS_DEFAULT);
    int length = 0;
    const void *pData = pTable->GetStringUserData(i, &length);
    callback(nullptr, pTable, i, pTable->GetString(i), pData);
    if (!cl.IsConnected())
      return false;
  }
  COM_TimestampedLog("String Table Callbacks %s - Finish", pTable->GetTableName());
  return true;
}

// Ends the connection with a reason the user is shown.
bool RefuseMap(const char *pFormat, const char *pName) {
  COM_ExplainDisconnection(true, pFormat, pName);
  Host_Error("Disconnected");
  return false;
}

} // namespace

void CL_InstallAndInvokeClientStringTableCallbacks() {
  CClientState &cl = GetBaseLocalClient();
  CNetworkStringTableContainer *pContainer = cl.m_StringTableContainer;
  if (!pContainer)
    return;
  for (int i = 0; i < pContainer->GetNumTables(); ++i) {
    CNetworkStringTable *pTable = pContainer->GetTableInternal(i);
    if (!pTable)
      continue;
    const pfnStringChanged before = pTable->GetStringChangedCallback();
    cl.InstallTableCallbacks(pTable->GetTableName());
    const pfnStringChanged after = pTable->GetStringChangedCallback();
    if (after && after != before && !ReplayTable(cl, pTable, after))
      return;
  }
}

bool CL_CheckCRCs(const char *pMapName) {
  const CClientState &cl = GetBaseLocalClient();
  if (!cl.m_nServerMapCRC && !cl.m_nServerClientLibCRC)
    return true;
  // A local server checked its own files.
  if (sv.IsActive())
    return true;

  CRC32_t mapCRC = 0;
  CRC32_Init(&mapCRC);
  if (!CRC_MapFile(&mapCRC, pMapName)) {
    const bool bExists = g_pFullFileSystem && g_pFullFileSystem->FileExists(pMapName);
    return RefuseMap(bExists ? "Couldn't CRC map %s, disconnecting\n" : "Missing map %s, disconnecting\n",
                     pMapName);
  }
  mapCRC = CRC32_Final(mapCRC);
  if (mapCRC != cl.m_nServerMapCRC && !PlayingDemo())
    return RefuseMap("Your map [%s] differs from the server's.\n", pMapName);

  char libraryFile[MAX_PATH];
  os::ModuleFileName(kClientLibraryName, libraryFile, sizeof(libraryFile));
  CRC32_t libraryCRC = 0;
  if (!CRC_File(&libraryCRC, libraryFile)) {
    if (!PlayingDemo())
      return RefuseMap("Couldn't CRC client side dll %s.\n", kClientLibraryName);
  } else {
    libraryCRC = CRC32_Final(libraryCRC);
    if (cl.m_nServerClientLibCRC != uint32_t(-1) && libraryCRC != cl.m_nServerClientLibCRC && !PlayingDemo())
      Warning("Your .dll [%s] differs from the server's.\n", kClientLibraryName);
  }
  return true;
}

void CL_RegisterResources() {
  host_state.SetWorldModel(GetBaseLocalClient().GetModel(1));
  if (!host_state.worldmodel) {
    Host_Error("CL_RegisterResources:  host_state.worldmodel/GetBaseLocalClient().GetModel( 1 )==NULL\n");
    return;
  }
  if (g_pVideoMode && CommandLine()->CheckParm("-noshaderapi"))
    g_pVideoMode->InvalidateNoRendererWindow();
}
