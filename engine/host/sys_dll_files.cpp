// Folder creation and file searches through the file system, and registry
// strings under the current user's root.
#include "sys.h"

#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "os/os_registry.h"

#include <vector>

namespace {

FileFindHandle_t s_hFind = FILESYSTEM_INVALID_FIND_HANDLE;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

const char *CopyFoundName(const char *pFound, char *pName, int nNameSize) {
  if (!pFound)
    return nullptr;
  if (pName && nNameSize > 0)
    Q_strncpy(pName, pFound, nNameSize);
  return pName;
}

} // namespace

void Sys_mkdir(const char *pPath, const char *pPathID) {
  if (!g_pFullFileSystem || !pPath)
    return;
  char path[260];
  Q_strncpy(path, pPath, sizeof(path));
  const int nLen = Q_strlen(path);
  if (nLen > 0 && IsSeparator(path[nLen - 1]))
    path[nLen - 1] = '\0';

  // A network path ("\\server\share") names its own root.
  const char *pID = IsSeparator(path[0]) && IsSeparator(path[1]) ? nullptr : (pPathID ? pPathID : "MOD");
  if (g_pFullFileSystem->FileExists(path, pID) && !g_pFullFileSystem->IsDirectory(path, pID))
    g_pFullFileSystem->RemoveFile(path, pID);
  g_pFullFileSystem->CreateDirHierarchy(path, pID);
}

const char *Sys_FindFirstEx(const char *pWildcard, const char *pPathID, char *pName, int nNameSize) {
  if (s_hFind != FILESYSTEM_INVALID_FIND_HANDLE) {
    Sys_Error("Sys_FindFirst without close");
  }
  if (!g_pFullFileSystem || !pWildcard)
    return nullptr;
  const char *pFound = pPathID ? g_pFullFileSystem->FindFirstEx(pWildcard, pPathID, &s_hFind)
                               : g_pFullFileSystem->FindFirst(pWildcard, &s_hFind);
  return CopyFoundName(pFound, pName, nNameSize);
}

const char *Sys_FindFirst(const char *pWildcard, char *pName, int nNameSize) {
  return Sys_FindFirstEx(pWildcard, nullptr, pName, nNameSize);
}

const char *Sys_FindNext(char *pName, int nNameSize) {
  if (s_hFind == FILESYSTEM_INVALID_FIND_HANDLE || !g_pFullFileSystem)
    return nullptr;
  return CopyFoundName(g_pFullFileSystem->FindNext(s_hFind), pName, nNameSize);
}

void Sys_FindClose() {
  if (s_hFind != FILESYSTEM_INVALID_FIND_HANDLE && g_pFullFileSystem)
    g_pFullFileSystem->FindClose(s_hFind);
  s_hFind = FILESYSTEM_INVALID_FIND_HANDLE;
}

void Sys_GetRegKeyValue(const char *pSubKey, const char *pValueName, char *pBuffer, int nBufferSize,
                        const char *pDefault) {
  if (!pBuffer || nBufferSize <= 0)
    return;
  Q_strncpy(pBuffer, pDefault ? pDefault : "", nBufferSize);
  if (!pSubKey || !pValueName)
    return;
  std::vector<char> value(static_cast<size_t>(nBufferSize));
  if (os::RegistryGetString(pSubKey, pValueName, value.data(), value.size()))
    Q_strncpy(pBuffer, value.data(), nBufferSize);
  else
    os::RegistrySetString(pSubKey, pValueName, pDefault ? pDefault : "");
}

void Sys_SetRegKeyValue(const char *pSubKey, const char *pValueName, const char *pValue) {
  if (pSubKey && pValueName)
    os::RegistrySetString(pSubKey, pValueName, pValue ? pValue : "");
}
