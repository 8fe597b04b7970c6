// References to variables by name, and the module's empty variable that
// unresolved references point at.
#include "convar_local.h"

#include "basis1/interface_connect.h"

namespace {
CEmptyConVar s_EmptyConVar;
} // namespace

ConVarRef::ConVarRef(const char *pName) { Init(pName, false); }

ConVarRef::ConVarRef(const char *pName, bool bIgnoreMissing) { Init(pName, bIgnoreMissing); }

ConVarRef::ConVarRef(IConVar *pConVar) {
  m_pConVar = pConVar ? pConVar : &s_EmptyConVar;
  // Every IConVar in the system is a ConVar.
  m_pConVarState = static_cast<ConVar *>(m_pConVar);
}

void ConVarRef::Init(const char *pName, bool bIgnoreMissing) {
  // The empty name would find some module's empty variable.
  ConVar *pVar = g_pCVar && pName && *pName ? g_pCVar->FindVar(pName) : nullptr;
  if (!pVar)
    pVar = &s_EmptyConVar;
  m_pConVar = pVar;
  m_pConVarState = pVar;

  if (!IsValid() && (g_pCVar || g_ConVarModule.m_bConVarRefWarn)) {
    if (!bIgnoreMissing)
      Warning("ConVarRef %s doesn't point to an existing ConVar\n", pName ? pName : "");
    g_ConVarModule.m_bConVarRefWarn = false;
  }
}

bool ConVarRef::IsValid() const { return m_pConVar != static_cast<const IConVar *>(&s_EmptyConVar); }
