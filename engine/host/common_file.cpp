// Whole-file loading over the file system, and the game folder.
#include "common.h"

#include "client/cl_cvarcallbacks.h"
#include "server/vengineserver_neighbours.h"
#include "plexoid.h"

#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstdlib>
#include <cstring>

namespace {

// The last buffer handed to COM_LoadFileToBuffer; mode 4 reuses it.
byte *g_pLoadBuffer = nullptr;
int g_nLoadBufferSize = 0;

char g_GameDir[260];
char g_ModDirectory[260];
bool g_bRptActive = false;

} // namespace

int COM_OpenFile(const char *pName, FileHandle_t *pFile) {
  *pFile = nullptr;
  if (!g_pFullFileSystem || !pName)
    return -1;
  *pFile = g_pFullFileSystem->Open(pName, "rb");
  return *pFile ? int(g_pFullFileSystem->Size(*pFile)) : -1;
}

int COM_SizeOfFile(const char *pName) {
  return g_pFullFileSystem && pName ? int(g_pFullFileSystem->Size(pName)) : 0;
}

byte *COM_LoadFile(const char *pName, int nMode, int *pLength) {
  if (pLength)
    *pLength = 0;
  FileHandle_t file;
  const int nSize = COM_OpenFile(pName, &file);
  if (!file)
    return nullptr;

  byte *pBuffer = nullptr;
  switch (nMode) {
  case 4:
    pBuffer = g_pLoadBuffer && nSize + 1 <= g_nLoadBufferSize ? g_pLoadBuffer
                                                                : static_cast<byte *>(malloc(size_t(nSize) + 1));
    break;
  case 5:
    pBuffer = static_cast<byte *>(malloc(size_t(nSize) + 1));
    break;
  case 1: // the engine hunk does not exist in this engine
  case 2:
  case 3:
    break;
  default:
    g_pFullFileSystem->Close(file);
    Error("COM_LoadFile: bad usehunk");
  }
  if (!pBuffer) {
    g_pFullFileSystem->Close(file);
    Error("COM_LoadFile: not enough space for %s", pName);
  }

  // A short read leaves zeroes, never stale bytes.
  const int nRead = g_pFullFileSystem->Read(pBuffer, nSize, file);
  if (nRead < nSize)
    memset(pBuffer + (nRead > 0 ? nRead : 0), 0, size_t(nSize - (nRead > 0 ? nRead : 0)));
  g_pFullFileSystem->Close(file);
  pBuffer[nSize] = 0;
  if (pLength)
    *pLength = nSize;
  return pBuffer;
}

void COM_FreeFile(byte *pBuffer) { free(pBuffer); }

byte *COM_LoadFileToBuffer(const char *pName, byte *pBuffer, int nBufferSize, int *pLength) {
  g_pLoadBuffer = pBuffer;
  g_nLoadBufferSize = nBufferSize;
  return COM_LoadFile(pName, 4, pLength);
}

const char *COM_GetModDirectory() {
  if (!g_ModDirectory[0]) {
    const char *pDefault = CommandLine()->ParmValue("-defaultgamedir", "gv2");
    Q_strncpy(g_ModDirectory, CommandLine()->ParmValue("-game", pDefault), sizeof(g_ModDirectory));
    const char *pSlash = strrchr(g_ModDirectory, '/');
    const char *pBackslash = strrchr(g_ModDirectory, '\\');
    const char *pLast = pSlash > pBackslash ? pSlash : pBackslash;
    if (pLast)
      memmove(g_ModDirectory, pLast + 1, strlen(pLast + 1) + 1);
  }
  return g_ModDirectory;
}

void COM_SetGameDir(const char *pGameDir) { Q_strncpy(g_GameDir, pGameDir ? pGameDir : "", sizeof(g_GameDir)); }

void COM_GetGameDir(char *pDest, int nDestSize) {
  if (pDest && nDestSize > 0)
    Q_strncpy(pDest, g_GameDir, nDestSize);
}

bool COM_CheckGameDirectory(const char *pGameDir) {
  if (!pGameDir || !*pGameDir) {
    ConMsg("Server didn't specify a gamedir, assuming no change\n");
    return true;
  }
  char ours[260];
  Q_FileBase(g_GameDir, ours, sizeof(ours));
  if (!Q_stricmp(ours, pGameDir))
    return true;
  auto isFerrule = [](const char *p) { return !Q_stricmp(p, "ferrule2") || !Q_stricmp(p, "ferrule2_sixense"); };
  if (isFerrule(ours) && isFerrule(pGameDir))
    return true;
  ConMsg("COM_CheckGameDirectory: game directories don't match (%s / %s)\n", ours, pGameDir);
  return false;
}

void Cmd_SetRptActive(bool bActive) { g_bRptActive = bActive; }
bool Cmd_IsRptActive() { return g_bRptActive; }

uint64 GetLocalPlexoID() {
  uint64 ulUser = 0;
  if (CL_GetPlatformUserID(&ulUser) && ulUser)
    return ulUser;
  if (const CPlexoID *pServer = SV_GameServerPlexoID())
    return pServer->ConvertToUint64();
  return 0;
}
