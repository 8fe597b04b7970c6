// Mod and content folders from the file system's search paths.
#include "basis1/modpaths.h"

#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int kMaxPath = 260;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The whole search path text of an id (folders joined by ';'); empty
// without a file system.
void SearchPathText(const char *pPathID, char *pOut, int nOutSize) {
  pOut[0] = '\0';
  if (g_pFullFileSystem)
    g_pFullFileSystem->GetSearchPath(pPathID, pOut, nOutSize);
}

// The first folder of a search path, without its trailing separator.
void FirstFolder(const char *pPathID, char *pOut, int nOutSize) {
  SearchPathText(pPathID, pOut, nOutSize);
  if (char *pSemicolon = strchr(pOut, ';'))
    *pSemicolon = '\0';
  Q_StripTrailingSlash(pOut);
}

// The part of pPath below one of the folders of pRootID (separators of
// either kind and letter case ignored), or null when it lies under none.
const char *PathBelowRoot(const char *pPath, const char *pRootID) {
  char roots[4 * kMaxPath];
  SearchPathText(pRootID, roots, sizeof(roots));
  for (char *pRoot = roots; *pRoot;) {
    char *pEnd = strchr(pRoot, ';');
    if (pEnd)
      *pEnd = '\0';
    int nLength = Q_strlen(pRoot);
    while (nLength > 0 && IsSeparator(pRoot[nLength - 1]))
      --nLength;
    bool bMatch = nLength > 0 && Q_strlen(pPath) > nLength && IsSeparator(pPath[nLength]);
    for (int i = 0; bMatch && i < nLength; ++i) {
      const unsigned char a = pRoot[i], b = pPath[i];
      bMatch = (IsSeparator(a) && IsSeparator(b)) || tolower(a) == tolower(b);
    }
    if (bMatch)
      return pPath + nLength + 1;
    if (!pEnd)
      break;
    pRoot = pEnd + 1;
  }
  return nullptr;
}

void TranslatePath(const char *pPath, const char *pFromID, const char *pToID, char *pOut, int nOutSize) {
  const char *pRelative = PathBelowRoot(pPath, pFromID);
  char target[kMaxPath];
  if (pRelative)
    FirstFolder(pToID, target, sizeof(target));
  if (!pRelative || !target[0]) {
    Q_strncpy(pOut, pPath, nOutSize);
    return;
  }
  Q_ComposeFileName(target, pRelative, pOut, nOutSize);
}

} // namespace

void GetModSubdirectory(const char *pSubDir, char *pOut, int nOutSize) {
  FirstFolder("MOD", pOut, nOutSize);
  if (pSubDir) {
    Q_strncat(pOut, "\\", nOutSize, COPY_ALL_CHARACTERS);
    Q_strncat(pOut, pSubDir, nOutSize, COPY_ALL_CHARACTERS);
  }
  Q_FixSlashes(pOut, '\\');
}

void ContentPathToGamePath(const char *pPath, char *pOut, int nOutSize) {
  TranslatePath(pPath, "CONTENTROOT", "GAMEROOT", pOut, nOutSize);
}

void GamePathToContentPath(const char *pPath, char *pOut, int nOutSize) {
  TranslatePath(pPath, "GAMEROOT", "CONTENTROOT", pOut, nOutSize);
}

void GetModContentSubdirectory(const char *pSubDir, char *pOut, int nOutSize) {
  char gamePath[kMaxPath];
  GetModSubdirectory(pSubDir, gamePath, sizeof(gamePath));
  GamePathToContentPath(gamePath, pOut, nOutSize);
}
