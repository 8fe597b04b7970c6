// The host's side of map resource-list generation and the download list.
#include "mapreslistgenerator.h"

#include "basis0/icommandline.h"
#include "basis1/strtools.h"

void CMapReslistGenerator::OnLevelLoadStart(const char *pchMapName) {
  Q_strncpy(m_szLevel, pchMapName ? pchMapName : "", sizeof(m_szLevel));
}

CMapReslistGenerator &MapReslistGenerator() {
  static CMapReslistGenerator s_Generator;
  return s_Generator;
}

void MapReslistGenerator_Init() {
  if (CommandLine()->FindParm("-makereslists"))
    MapReslistGenerator().EnableReslistGeneration(true);
}

void MapReslistGenerator_Shutdown() { MapReslistGenerator().EnableReslistGeneration(false); }

CDownloadListGenerator &DownloadListGenerator() {
  static CDownloadListGenerator s_Generator;
  return s_Generator;
}
