// The global-state table and its game system.
#include "strings/globalstate.h"

#include "gamesystems/igamesystem.h"
#include "seams/saverestore_seam.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/utlsymbol.h"
#include "basis1/utlvector.h"

namespace {

struct globalentity_t {
  CUtlSymbol name;
  CUtlSymbol levelName;
  GLOBALESTATE state;
  int counter;
};

const char *const kStateNames[] = {"Off", "On", "Dead"};

class CGlobalState final : public CAutoGameSystem {
public:
  CGlobalState() : CAutoGameSystem("CGlobalState") {}

  void LevelShutdownPreEntity() override { m_bDisableStateUpdates = true; }
  void LevelShutdownPostEntity() override { m_bDisableStateUpdates = false; }

  bool IsIndex(int i) const { return i >= 0 && i < m_list.Count(); }
  bool Updatable(int i) const { return !m_bDisableStateUpdates && IsIndex(i); }

  int Add(const char *pName, const char *pMap, GLOBALESTATE state) {
    const CUtlSymbol name = m_nameList.AddString(pName);
    const CUtlSymbol map = m_nameList.AddString(pMap ? pMap : "");
    const int existing = GetIndex(pName);
    if (existing >= 0)
      return existing;
    return m_list.AddToTail(globalentity_t{name, map, state, 0});
  }

  int GetIndex(const char *pName) const {
    const CUtlSymbol name = m_nameList.Find(pName);
    if (!name.IsValid())
      return -1;
    for (int i = m_list.Count() - 1; i >= 0; --i) {
      if (m_list[i].name == name)
        return i;
    }
    return -1;
  }

  const char *Text(CUtlSymbol symbol) const { return m_nameList.String(symbol); }

  void Reset() {
    m_list.Purge();
    m_nameList.RemoveAll();
  }

  void Dump() const {
    Msg("-- Globals --\n");
    for (const globalentity_t &entry : m_list) {
      Msg("%s: %s (%s) = %d\n", Text(entry.name), Text(entry.levelName), entry.state >= GLOBAL_OFF && entry.state <= GLOBAL_DEAD ? kStateNames[entry.state] : "?",
          entry.counter);
    }
  }

  CUtlSymbolTable m_nameList{0, 16, false};
  CUtlVector<globalentity_t> m_list;
  bool m_bDisableStateUpdates = false;
};

CGlobalState gGlobalState;

ConCommand dump_globals("dump_globals", [] { gGlobalState.Dump(); }, "Dump all global entities/states");

} // namespace

int GlobalEntity_Add(const char *pGlobalname, const char *pMapName, GLOBALESTATE state) {
  return gGlobalState.Add(pGlobalname, pMapName, state);
}
int GlobalEntity_GetNumGlobals() { return gGlobalState.m_list.Count(); }
int GlobalEntity_GetIndex(const char *pGlobalname) { return pGlobalname ? gGlobalState.GetIndex(pGlobalname) : -1; }

GLOBALESTATE GlobalEntity_GetState(int globalIndex) {
  return gGlobalState.IsIndex(globalIndex) ? gGlobalState.m_list[globalIndex].state : GLOBAL_OFF;
}
int GlobalEntity_GetCounter(int globalIndex) {
  return gGlobalState.IsIndex(globalIndex) ? gGlobalState.m_list[globalIndex].counter : 0;
}
const char *GlobalEntity_GetMap(int globalIndex) {
  return gGlobalState.IsIndex(globalIndex) ? gGlobalState.Text(gGlobalState.m_list[globalIndex].levelName) : nullptr;
}
const char *GlobalEntity_GetName(int globalIndex) {
  return gGlobalState.IsIndex(globalIndex) ? gGlobalState.Text(gGlobalState.m_list[globalIndex].name) : nullptr;
}

void GlobalEntity_SetState(int globalIndex, GLOBALESTATE state) {
  if (gGlobalState.Updatable(globalIndex))
    gGlobalState.m_list[globalIndex].state = state;
}
void GlobalEntity_SetCounter(int globalIndex, int counter) {
  if (gGlobalState.Updatable(globalIndex))
    gGlobalState.m_list[globalIndex].counter = counter;
}
int GlobalEntity_AddToCounter(int globalIndex, int delta) {
  if (!gGlobalState.Updatable(globalIndex))
    return 0;
  return gGlobalState.m_list[globalIndex].counter += delta;
}
void GlobalEntity_SetMap(int globalIndex, const char *pMapName) {
  if (gGlobalState.IsIndex(globalIndex))
    gGlobalState.m_list[globalIndex].levelName = gGlobalState.m_nameList.AddString(pMapName ? pMapName : "");
}
void GlobalEntity_EnableStateUpdates(bool bEnable) { gGlobalState.m_bDisableStateUpdates = !bEnable; }
void ResetGlobalState() { gGlobalState.Reset(); }

void SaveGlobalState(CSaveRestoreData *pSaveData) { SaveRestore_WriteGlobalStateBlock(pSaveData); }

bool RestoreGlobalState(CSaveRestoreData *pSaveData) {
  ResetGlobalState();
  if (SaveRestore_ReadGlobalStateBlock(pSaveData))
    return true;
  ResetGlobalState();
  return false;
}
