// The entity reports: every entity, the touch links, and the due entries of
// the simulation list, each counted by class name.
#include "entitylist/simthinklist.h"

#include "dataobjects/dataobjects.h"
#include "entity/baseentity.h"
#include "touch/touchlink.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <vector>

namespace {

// Prints one line per run of a class name (ignoring case), then the totals;
// null entries count as empty.
void ReportEntityList(std::vector<CBaseEntity *> list) {
  std::sort(list.begin(), list.end(), [](CBaseEntity *a, CBaseEntity *b) {
    if (!a || !b)
      return a && !b;
    return Q_stricmp(a->GetClassname(), b->GetClassname()) < 0;
  });
  int nEmpty = 0, nEdicts = 0;
  for (size_t i = 0; i < list.size();) {
    if (!list[i]) {
      ++nEmpty;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < list.size() && list[end] && Q_stricmp(list[end]->GetClassname(), list[i]->GetClassname()) == 0) {
      if (list[end]->edict())
        ++nEdicts;
      ++end;
    }
    Msg("Class: %s (%d)\n", list[i]->GetClassname(), int(end - i));
    i = end;
  }
  if (!list.empty())
    Msg("Total %d entities (%d empty, %d edicts)\n", int(list.size()), nEmpty, nEdicts);
}

std::vector<CBaseEntity *> AllEntities() {
  std::vector<CBaseEntity *> list;
  for (IHandleEntity *pHandle = gEntList.NextEnt(nullptr); pHandle; pHandle = gEntList.NextEnt(pHandle))
    list.push_back(ToBaseEntity(pHandle));
  return list;
}

ConCommand report_entities("report_entities", [] { ReportEntityList(AllEntities()); }, "Lists all entities");

ConCommand report_touchlinks(
    "report_touchlinks",
    [](const CCommand &args) {
      const char *pClassname = args.ArgC() > 1 ? args.Arg(1) : nullptr;
      std::vector<CBaseEntity *> list;
      for (CBaseEntity *pEntity : AllEntities()) {
        if (!pEntity || (pClassname && Q_stricmp(pEntity->GetClassname(), pClassname) != 0))
          continue;
        auto *pRoot = static_cast<touchlink_t *>(pEntity->GetDataObject(TOUCHLINK));
        if (!pRoot)
          continue;
        for (touchlink_t *pLink = pRoot->nextLink; pLink != pRoot; pLink = pLink->nextLink)
          list.push_back(ToBaseEntity(pLink->entityTouched.Get()));
      }
      ReportEntityList(list);
    },
    "Lists all touchlinks");

ConCommand report_simthinklist(
    "report_simthinklist",
    [] {
      std::vector<CBaseEntity *> list(NUM_ENT_ENTRIES);
      list.resize(size_t(g_SimThinkManager.ListCopy(list.data(), NUM_ENT_ENTRIES)));
      ReportEntityList(list);
    },
    "Lists all simulating/thinking entities");

} // namespace
