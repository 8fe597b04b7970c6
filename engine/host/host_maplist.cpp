// The map list: "maps/<file>" entries with a status and the file's time,
// kept in name order.
#include "host_maplist.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/strtools.h"
#include "basis1/utldict.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"

namespace {

struct MapListEntry_t {
  int nStatus;
  int nFileTime;
};

struct MapList_t {
  CUtlDict<MapListEntry_t> m_Entries;
  double m_flLastScan = -1.0;
  bool m_bChanged = false;
};

MapList_t &Maps() {
  static MapList_t s_List;
  return s_List;
}

constexpr double kRescanSeconds = 60.0;

void Scan(const char *pWildCard) {
  MapList_t &list = Maps();
  FileFindHandle_t handle;
  for (const char *pFile = g_pFullFileSystem->FindFirstEx(pWildCard, "GAME", &handle); pFile;
       pFile = g_pFullFileSystem->FindNext(handle)) {
    if (g_pFullFileSystem->FindIsDirectory(handle) || Q_stristr(pFile, ".360.bsp"))
      continue;
    char path[300];
    Q_snprintf(path, sizeof(path), "maps/%s", pFile);
    // The file layer offers no file times yet; every file counts as unchanged.
    const int nFileTime = 0;
    const int i = list.m_Entries.Find(path);
    if (i == list.m_Entries.InvalidIndex()) {
      list.m_Entries.Insert(path, MapListEntry_t{MAPLIST_PENDING, nFileTime});
      list.m_bChanged = true;
    } else if (list.m_Entries[i].nFileTime != nFileTime) {
      list.m_Entries[i] = MapListEntry_t{MAPLIST_PENDING, nFileTime};
      list.m_bChanged = true;
    }
  }
  g_pFullFileSystem->FindClose(handle);
  list.m_flLastScan = Plat_FloatTime();
}

// The name without "maps/".
const char *ShortName(int i) { return Maps().m_Entries.GetElementName(i) + 5; }

void Maps_f(const CCommand &args) {
  const char *pFilter = nullptr;
  if (args.ArgC() == 2) {
    if (!args[1][0])
      return;
    if (Q_strcmp(args[1], "*"))
      pFilter = args[1];
  } else if (args.ArgC() != 3) {
    ConMsg("Usage:  maps <substring>\nmaps * for full listing\n");
    return;
  }
  MapList_Refresh();
  MapList_t &list = Maps();
  auto matches = [&](int i) { return !pFilter || Q_stristr(ShortName(i), pFilter); };
  bool bAny = false;
  for (int i = list.m_Entries.First(); i != list.m_Entries.InvalidIndex() && !bAny; i = list.m_Entries.Next(i))
    bAny = matches(i);
  if (!bAny)
    return;
  ConMsg("-------------\n");
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = list.m_Entries.First(); i != list.m_Entries.InvalidIndex(); i = list.m_Entries.Next(i)) {
      const int nStatus = list.m_Entries[i].nStatus;
      if (!matches(i) || (pass == 0) != (nStatus == MAPLIST_OUTDATED))
        continue;
      const char *pPrefix = nStatus == MAPLIST_OUTDATED ? "OUTDATED:  " : nStatus == MAPLIST_PENDING ? "PENDING:  " : "";
      ConMsg("%s %s %s\n", pPrefix, "(fs)", ShortName(i));
    }
  }
}

} // namespace

ConCommand maps("maps", Maps_f, "Displays list of maps.");

void MapList_Refresh() {
  if (!g_pFullFileSystem)
    return;
  MapList_t &list = Maps();
  if (list.m_flLastScan < 0.0) {
    Scan("maps/*.bsp");
    return;
  }
  if (Plat_FloatTime() - list.m_flLastScan <= kRescanSeconds)
    return;
  DevMsg("Refreshing map list...\n");
  Scan("maps/*.bsp");
}

void MapList_Clear() {
  Maps().m_Entries.RemoveAll();
  Maps().m_flLastScan = -1.0;
}

int MapList_AutoComplete(const char *pPrefix, const char *pPartial,
                         char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  const int nPrefixLen = Q_strlen(pPrefix);
  if (!Q_strnicmp(pPartial, pPrefix, nPrefixLen))
    pPartial += nPrefixLen;
  MapList_Refresh();
  MapList_t &list = Maps();
  const int nPartialLen = Q_strlen(pPartial);
  int nCount = 0;
  for (int i = list.m_Entries.First(); i != list.m_Entries.InvalidIndex() && nCount < COMMAND_COMPLETION_MAXITEMS;
       i = list.m_Entries.Next(i)) {
    if (list.m_Entries[i].nStatus == MAPLIST_OUTDATED || Q_strnicmp(ShortName(i), pPartial, nPartialLen))
      continue;
    char name[COMMAND_COMPLETION_ITEM_LENGTH];
    Q_strncpy(name, ShortName(i), sizeof(name));
    const int nLen = Q_strlen(name);
    if (nLen >= 4)
      name[nLen - 4] = '\0'; // ".bsp"
    Q_snprintf(commands[nCount++], COMMAND_COMPLETION_ITEM_LENGTH, "%s%s", pPrefix, name);
  }
  return nCount;
}
