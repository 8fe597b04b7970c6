// The published and announced forms of a variable's value.
#include "sv_rules.h"

#include "basis1/convar.h"
#include "basis1/strtools.h"

const char *SV_GetPublishedRuleValue(const ConVar &var) {
  const char *pValue = var.GetString();
  if (!var.IsFlagSet(FCVAR_PROTECTED))
    return pValue;
  return pValue[0] && Q_stricmp(pValue, "none") ? "1" : "0";
}

const char *SV_GetAnnouncedValue(const ConVar &var) {
  return var.IsFlagSet(FCVAR_PROTECTED) ? "***PROTECTED***" : var.GetString();
}
