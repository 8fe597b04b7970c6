// Choosing the menu's background map and the start-up image.
#include "client/cl_background.h"

#include "basis0/icommandline.h"
#include "basis0/platform.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <algorithm>
#include <cstdlib>

namespace {

ConVar sv_unlockedchapters("sv_unlockedchapters", "1", FCVAR_ARCHIVE, "Highest unlocked game chapter.");

constexpr const char *kDefaultBackground = "background01";

int s_nStartupImage = 0; // 0 until chosen

// A key's chapter number; a name that is not a number counts as 0.
int ChapterNumber(const char *pName) {
  const long n = strtol(pName, nullptr, 10);
  return n < 0 ? 0 : int(std::min(n, 1000000L));
}

} // namespace

void CL_GetMainMenuBackgroundMap(char *pName, int nSize) {
  if (!pName || nSize <= 0)
    return;
  Q_strncpy(pName, kDefaultBackground, nSize);
  KeyValues *pChapters = new KeyValues("chapters");
  if (g_pFullFileSystem && pChapters->LoadFromFile(g_pFullFileSystem, "scripts/ChapterBackgrounds.txt")) {
    int highest = 1;
    for (KeyValues *pKey = pChapters->GetFirstSubKey(); pKey; pKey = pKey->GetNextKey())
      highest = std::max(highest, ChapterNumber(pKey->GetName()));
    const int chapter = std::max(1, std::min(sv_unlockedchapters.GetInt(), highest));
    char key[16];
    Q_snprintf(key, sizeof(key), "%d", chapter);
    if (KeyValues *pMap = pChapters->FindKey(key))
      Q_strncpy(pName, pMap->GetString(nullptr, ""), nSize);
  }
  pChapters->deleteThis();
}

int CL_GetStartupImageNumber() {
  if (s_nStartupImage == 0) {
    int n = CommandLine()->ParmValue("-startup", 0);
    if (n < 1)
      n = (Plat_Rdtsc() & 1) ? 2 : 1;
    s_nStartupImage = std::min(n, 2);
  }
  return s_nStartupImage;
}

void CL_GetBackgroundImageName(char *pName, int nSize) {
  if (!pName || nSize <= 0)
    return;
  // The material system's aspect-ratio report comes with the renderer;
  // until then the display counts as normal.
  const bool bWidescreen = false;
  Q_snprintf(pName, nSize, "console/marrowfen_product_%d%s", CL_GetStartupImageNumber(),
             bWidescreen ? "_widescreen" : "");
}
