#include "net_download_rules.h"

#include "basis1/strtools.h"

#include <cstring>

namespace {

// Kinds that configure or run something where they land.
constexpr const char *kRefusedExtensions[] = {".cfg", ".lst", ".exe", ".vbs", ".com", ".bat", ".dll", ".ini", ".log"};
// Refused for sending as well: scripts and key-value data the peer may run.
constexpr const char *kRefusedForTransfer[] = {".lua", ".vdf"};

// The text from the last '.', or null.
const char *Extension(const char *pFileName) { return strrchr(pFileName, '.'); }

bool IsRefused(const char *pExt, bool bTransfer) {
  for (const char *pRefused : kRefusedExtensions) {
    if (!Q_stricmp(pExt, pRefused))
      return true;
  }
  if (bTransfer) {
    for (const char *pRefused : kRefusedForTransfer) {
      if (!Q_stricmp(pExt, pRefused))
        return true;
    }
  }
  return false;
}

// The request rule also refuses drive and parent references, and asks for
// exactly 4 characters where sending allows 3 or 4.
bool IsAllowedName(const char *pFileName, bool bTransfer) {
  if (!pFileName || !pFileName[0])
    return false;
  // Here a rooted name is what a drive reference is elsewhere: it escapes
  // the search path (and "//ID/" would pick one), so neither rule allows it.
  if (pFileName[0] == '/' || pFileName[0] == '\\')
    return false;
  if (!bTransfer && (strchr(pFileName, ':') || strstr(pFileName, "..")))
    return false;
  const char *pExt = Extension(pFileName);
  if (!pExt)
    return false;
  if (!Q_stricmp(pExt, ".layout"))
    return true;
  const size_t len = strlen(pExt);
  const bool bLengthOK = len == 4 || (bTransfer && len == 3);
  return bLengthOK && !IsRefused(pExt, bTransfer);
}

} // namespace

bool IsValidFileForRequest(const char *pFileName) { return IsAllowedName(pFileName, false); }

bool IsValidFileForTransfer(const char *pFileName) { return IsAllowedName(pFileName, true); }

bool DownloadOverwriteAllowed(const char *) {
  // Generated map files of another game folder are the one exception, and
  // this game has none.
  return false;
}
