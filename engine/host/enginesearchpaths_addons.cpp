// Add-ons: folders and packs in the "MOD" folder's "addons", listed in its
// "addonlist.txt" with a nonzero value when they are to be mounted.
#include "enginesearchpaths.h"

#include "basis0/dbg.h"
#include "basis1/keyvalues.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "render/imodelloader.h"
#include "os/os_dirlist.h"
#include "os/os_path.h"
#include "registrystore.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char ADDONS_FOLDER[] = "addons";
const char ADDONLIST_FILE[] = "addonlist.txt";
const char ADDON_PACK_EXTENSION[] = ".mpk";
// The application id used when the game's own is not known.
constexpr int DEFAULT_APP_ID = 215;

// The first "MOD" folder (with its trailing separator); false when there is
// none.
bool GetModPath(IFileSystem *pFileSystem, char *pModPath, int nModPathSize) {
  pModPath[0] = '\0';
  pFileSystem->GetSearchPath("MOD", pModPath, nModPathSize);
  if (char *pSeparator = strchr(pModPath, ';'))
    *pSeparator = '\0';
  return pModPath[0] != '\0';
}

// Path prefix test that ignores case and the kind of slash.
bool PathBeginsWith(const char *pPath, const char *pPrefix) {
  for (; *pPrefix; ++pPath, ++pPrefix) {
    if (!*pPath)
      return false;
    const char a = *pPath == '\\' ? '/' : *pPath;
    const char b = *pPrefix == '\\' ? '/' : *pPrefix;
    if (a != b && Q_strnicmp(&a, &b, 1) != 0)
      return false;
  }
  return true;
}

bool IsPackName(const char *pName) {
  const int len = Q_strlen(pName);
  const int extLen = static_cast<int>(sizeof(ADDON_PACK_EXTENSION) - 1);
  return len > extLen && Q_stricmp(pName + len - extLen, ADDON_PACK_EXTENSION) == 0;
}

bool NativePath(const char *pPath, char *pOut, int nOutSize) {
  return os::ResolvePathCase(pPath, pOut, static_cast<size_t>(nOutSize));
}

struct FolderListing {
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

void CollectEntry(const char *pName, bool bIsFolder, void *pContext) {
  auto *pListing = static_cast<FolderListing *>(pContext);
  (bIsFolder ? pListing->folders : pListing->files).emplace_back(pName);
}

void RemoveAddonSearchPaths(IFileSystem *pFileSystem, const char *pAddonDir) {
  char paths[2600];
  pFileSystem->GetSearchPath("GAME", paths, sizeof(paths));
  std::vector<std::string> doomed;
  for (const char *pStart = paths; *pStart;) {
    const char *pEnd = strchr(pStart, ';');
    std::string path = pEnd ? std::string(pStart, pEnd) : std::string(pStart);
    if (PathBeginsWith(path.c_str(), pAddonDir))
      doomed.push_back(path);
    if (!pEnd)
      break;
    pStart = pEnd + 1;
  }
  for (const std::string &path : doomed)
    pFileSystem->RemoveSearchPath(path.c_str(), "GAME");
}

// Moves the packs the platform installed for this game into the add-on
// folder, replacing any of the same name.
void ImportPlatformAddons(const char *pAddonDir) {
  char installPath[260];
  if (!RegistryStore()->GetString("Software\\Morvane\\Plexo", "QuarnModInstallPath", installPath,
                                  sizeof(installPath)))
    return;
  char sourceDir[260];
  Q_snprintf(sourceDir, sizeof(sourceDir), "%s%c%s%c%i", installPath, '/', ADDONS_FOLDER, '/', DEFAULT_APP_ID);
  FolderListing listing;
  if (!os::ListFolder(sourceDir, CollectEntry, &listing))
    return;
  for (const std::string &name : listing.files) {
    if (!IsPackName(name.c_str()))
      continue;
    char from[512], to[512], fromNative[512], toNative[512];
    Q_snprintf(from, sizeof(from), "%s%c%s", sourceDir, '/', name.c_str());
    Q_snprintf(to, sizeof(to), "%s%c%s", pAddonDir, '/', name.c_str());
    if (!NativePath(from, fromNative, sizeof(fromNative)) || !NativePath(to, toNative, sizeof(toNative)))
      continue;
    std::remove(toNative);
    if (std::rename(fromNative, toNative) != 0)
      Warning("Unable to move add-on %s into %s\n", from, pAddonDir);
  }
}

bool ListHas(const std::vector<std::string> &names, const char *pName) {
  for (const std::string &name : names)
    if (Q_stricmp(name.c_str(), pName) == 0)
      return true;
  return false;
}

void UpdateAddonList(IFileSystem *pFileSystem, const char *pModPath, const char *pAddonDir) {
  char listPath[512];
  Q_snprintf(listPath, sizeof(listPath), "%s%s", pModPath, ADDONLIST_FILE);

  auto *pList = new KeyValues("AddonList");
  if (!pList->LoadFromFile(pFileSystem, listPath)) {
    pList->deleteThis();
    pList = new KeyValues("AddonList");
  }

  FolderListing listing;
  os::ListFolder(pAddonDir, CollectEntry, &listing);
  std::vector<std::string> addons;
  for (const std::string &file : listing.files)
    if (IsPackName(file.c_str()))
      addons.push_back(file);
  for (const std::string &folder : listing.folders) {
    if (folder[0] == '.')
      continue;
    const std::string pack = folder + ADDON_PACK_EXTENSION;
    if (ListHas(addons, pack.c_str()))
      continue; // the pack of the same name stands for it
    char info[512];
    Q_snprintf(info, sizeof(info), "%s%c%s%caddoninfo.txt", pAddonDir, '/', folder.c_str(), '/');
    if (pFileSystem->FileExists(info))
      addons.push_back(folder);
  }

  for (const std::string &addon : addons)
    if (!pList->FindKey(addon.c_str()))
      pList->SetInt(addon.c_str(), 1); // a newly found add-on is mounted
  for (KeyValues *pKey = pList->GetFirstSubKey(); pKey;) {
    KeyValues *pNext = pKey->GetNextKey();
    if (!ListHas(addons, pKey->GetName())) {
      pList->RemoveSubKey(pKey);
      pKey->deleteThis();
    }
    pKey = pNext;
  }

  if (pList->GetFirstSubKey()) {
    pList->SaveToFile(pFileSystem, listPath);
  } else if (pFileSystem->FileExists(listPath)) {
    char nativePath[512];
    if (NativePath(listPath, nativePath, sizeof(nativePath)))
      std::remove(nativePath);
  }
  pList->deleteThis();
}

void MountListedAddons(IFileSystem *pFileSystem, const char *pModPath) {
  char listPath[512];
  Q_snprintf(listPath, sizeof(listPath), "%s%s", pModPath, ADDONLIST_FILE);
  auto *pList = new KeyValues("AddonList");
  if (pList->LoadFromFile(pFileSystem, listPath)) {
    for (KeyValues *pKey = pList->GetFirstValue(); pKey; pKey = pKey->GetNextValue()) {
      if (pKey->GetInt() == 0)
        continue;
      char path[512];
      Q_snprintf(path, sizeof(path), "%s%s%c%s", pModPath, ADDONS_FOLDER, '\\', pKey->GetName());
      if (Q_stristr(pKey->GetName(), ADDON_PACK_EXTENSION))
        DevWarning("Add-on pack %s is listed but packs cannot be mounted yet\n", path);
      else
        pFileSystem->AddSearchPath(path, "GAME", PATH_ADD_TO_TAIL);
    }
  }
  pList->deleteThis();
}

} // namespace

void FileSystem_UpdateAddonSearchPaths(IFileSystem *pFileSystem) {
  if (!pFileSystem)
    return;
  char modPath[260];
  if (!GetModPath(pFileSystem, modPath, sizeof(modPath)))
    return;
  char addonDir[512];
  Q_snprintf(addonDir, sizeof(addonDir), "%s%s", modPath, ADDONS_FOLDER);

  RemoveAddonSearchPaths(pFileSystem, addonDir);
  ImportPlatformAddons(addonDir);
  UpdateAddonList(pFileSystem, modPath, addonDir);
  MountListedAddons(pFileSystem, modPath);

  if (g_pModelLoader)
    g_pModelLoader->Studio_ReloadModels(true);
}
