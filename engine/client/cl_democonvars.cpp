// The FCVAR_DEMO variables written at the start of a demo recording.
#include "demo.h"

#include "basis1/convar.h"
#include "basis1/strtools.h"

void Demo_RecordDemoConVars(const std::function<void(const char *pLine)> &write) {
  if (!g_pCVar)
    return;
  CUtlVector<char> line;
  const int count = g_pCVar->GetCommandBaseCount();
  for (int i = 0; i < count; ++i) {
    ConCommandBase *pBase = g_pCVar->GetCommandBase(i);
    ConVar *pVar = pBase ? pBase->AsConVar() : nullptr;
    if (!pVar || !pVar->IsFlagSet(FCVAR_DEMO))
      continue;
    // Sized for the whole value: a cut line would restore a wrong one.
    const char *pName = pVar->GetName();
    const char *pValue = pVar->GetString();
    const int size = Q_strlen(pName) + Q_strlen(pValue) + 4;
    line.SetCount(size);
    Q_snprintf(line.Base(), size, "%s \"%s\"", pName, pValue);
    write(line.Base());
  }
}
