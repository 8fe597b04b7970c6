// Writing the archived variables for the configuration file.
#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "cvar.h"

#include <algorithm>
#include <vector>

namespace {

// Whether a variable counts as split-screen for the slot; false through
// bInclude when it belongs to another slot.
bool IsSplitScreenFor(const ConVar *pVar, int nSlot, bool *pInclude) {
  *pInclude = true;
  if (pVar->IsBitSet(FCVAR_SS)) {
    *pInclude = nSlot == 0;
    return true;
  }
  if (pVar->IsBitSet(FCVAR_SS_ADDED)) {
    *pInclude = pVar->GetSplitScreenSlot() == nSlot;
    return true;
  }
  return false;
}

} // namespace

void Cvar_WriteArchivedVariables(CUtlBuffer *pBuf, int nSlot, bool bSplitScreen, CUtlVector<ConVar *> *pList) {
  if (!g_pCVar)
    return;
  std::vector<ConVar *> vars;
  for (int i = 0; i < g_pCVar->GetCommandBaseCount(); ++i) {
    ConCommandBase *p = g_pCVar->GetCommandBase(i);
    if (p->IsCommand() || !p->IsBitSet(FCVAR_ARCHIVE))
      continue;
    ConVar *pVar = p->AsConVar();
    if (nSlot >= 0) {
      bool bInclude;
      const bool bIsSplitScreen = IsSplitScreenFor(pVar, nSlot, &bInclude);
      if (!bInclude || bIsSplitScreen != bSplitScreen)
        continue;
    }
    vars.push_back(pVar);
  }
  std::stable_sort(vars.begin(), vars.end(),
                   [](const ConVar *a, const ConVar *b) { return Q_stricmp(a->GetName(), b->GetName()) < 0; });
  for (ConVar *pVar : vars) {
    const char *pName = nSlot == -1 ? pVar->GetName() : pVar->GetBaseName();
    DevMsg(2, "%s \"%s\"\n", pName, pVar->GetString());
    if (pBuf)
      pBuf->Printf("%s \"%s\"\n", pName, pVar->GetString());
    if (pList)
      pList->AddToTail(pVar);
  }
}
