// The classes the server offers scripts: the entity list ("CEntities",
// reached through the root value "Entities") and the KeyValues wrapper; and
// the bridge between entities and their script instances.
#include "scripting/scriptbinding.h"
#include "scripting/vscript_keyvalues.h"
#include "scripting/vscript_server.h"
#include "scripting/vscript_server_local.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "lifecycle/entitycreation.h"
#include "seams/scripting_seam.h"

#include "basis1/keyvalues.h"
#include "basis1/strtools.h"

HSCRIPT ToHScript(CBaseEntity *pEntity) {
  if (!pEntity || !g_pScriptVM)
    return nullptr;
  if (!pEntity->m_hScriptInstance)
    pEntity->m_hScriptInstance = g_pScriptVM->AddInstance(pEntity->GetScriptDesc(), pEntity);
  return pEntity->m_hScriptInstance;
}

CBaseEntity *ToEnt(HSCRIPT hScript) {
  if (!hScript || !g_pScriptVM)
    return nullptr;
  return static_cast<CBaseEntity *>(g_pScriptVM->InstanceObject(hScript, EntityScriptDesc()));
}

namespace {

CBaseEntity *NextEntity(CBaseEntity *pStart) { return ToBaseEntity(gEntList.NextEnt(pStart)); }

// Searches of the entity list that come with its owner answer none here
// (scripting_seam.h); the rest are the list's own.
class CScriptEntityIterator {
public:
  HSCRIPT First() { return ToHScript(NextEntity(nullptr)); }
  HSCRIPT Next(HSCRIPT hStart) { return ToHScript(NextEntity(ToEnt(hStart))); }
  HSCRIPT CreateByClassname(const char *pszClassName) { return ToHScript(CreateEntityByName(pszClassName)); }
  HSCRIPT FindByClassname(HSCRIPT hStart, const char *pszClassName) {
    return ToHScript(ToBaseEntity(gEntList.FindEntityByCachedClassname(ToEnt(hStart), pszClassName)));
  }
  HSCRIPT FindByName(HSCRIPT hStart, const char *pszName) {
    return ToHScript(ToBaseEntity(gEntList.FindEntityByCachedName(ToEnt(hStart), pszName)));
  }
  HSCRIPT FindInSphere(HSCRIPT hStart, Vector vecCenter, float flRadius) {
    return ToHScript(EntityList_FindInSphere(ToEnt(hStart), vecCenter, flRadius));
  }
  HSCRIPT FindByTarget(HSCRIPT hStart, const char *pszTarget) {
    return ToHScript(EntityList_FindByTarget(ToEnt(hStart), pszTarget));
  }
  HSCRIPT FindByModel(HSCRIPT hStart, const char *pszModelName) {
    for (CBaseEntity *pEntity = NextEntity(ToEnt(hStart)); pEntity; pEntity = NextEntity(pEntity))
      if (Q_stricmp(STRING(pEntity->GetModelName()), pszModelName) == 0)
        return ToHScript(pEntity);
    return nullptr;
  }
  HSCRIPT FindByNameNearest(const char *pszName, Vector vecSrc, float flRadius) {
    return ToHScript(EntityList_FindByNameNearest(pszName, vecSrc, flRadius));
  }
  HSCRIPT FindByNameWithin(HSCRIPT hStart, const char *pszName, Vector vecSrc, float flRadius) {
    return ToHScript(EntityList_FindByNameWithin(ToEnt(hStart), pszName, vecSrc, flRadius));
  }
  HSCRIPT FindByClassnameNearest(const char *pszName, Vector vecSrc, float flRadius) {
    return ToHScript(EntityList_FindByClassnameNearest(pszName, vecSrc, flRadius));
  }
  HSCRIPT FindByClassnameWithin(HSCRIPT hStart, const char *pszName, Vector vecSrc, float flRadius) {
    return ToHScript(EntityList_FindByClassnameWithin(ToEnt(hStart), pszName, vecSrc, flRadius));
  }
};

const char kContinueHelp[] =
    ". Pass 'null' to start an iteration, or reference to a previously found entity to continue a search";

ScriptFunctionBinding_t s_EntityIteratorFunctions[] = {
    ScriptBinding<&CScriptEntityIterator::First>("First", "First",
                                                 "Begin an iteration over the list of entities"),
    ScriptBinding<&CScriptEntityIterator::Next>(
        "Next", "Next",
        "Continue an iteration over the list of entities, providing reference to a previously found entity"),
    ScriptBinding<&CScriptEntityIterator::CreateByClassname>("CreateByClassname", "CreateByClassname",
                                                             "Creates an entity by classname"),
    ScriptBinding<&CScriptEntityIterator::FindByClassname>(
        "FindByClassname", "FindByClassname",
        "Find entities by class name. Pass 'null' to start an iteration, or reference to a previously found "
        "entity to continue a search"),
    ScriptBinding<&CScriptEntityIterator::FindByName>(
        "FindByName", "FindByName",
        "Find entities by name. Pass 'null' to start an iteration, or reference to a previously found entity "
        "to "
        "continue a search"),
    ScriptBinding<&CScriptEntityIterator::FindInSphere>("FindInSphere", "FindInSphere",
                                                        "Find entities within a radius. Pass 'null' to start "
                                                        "an iteration, or reference to a previously found "
                                                        "entity to continue a search"),
    ScriptBinding<&CScriptEntityIterator::FindByTarget>(
        "FindByTarget", "FindByTarget",
        "Find entities by targetname. Pass 'null' to start an iteration, or reference to a previously found "
        "entity to continue a search"),
    ScriptBinding<&CScriptEntityIterator::FindByModel>(
        "FindByModel", "FindByModel",
        "Find entities by model name. Pass 'null' to start an iteration, or reference to a previously found "
        "entity to continue a search"),
    ScriptBinding<&CScriptEntityIterator::FindByNameNearest>("FindByNameNearest", "FindByNameNearest",
                                                             "Find entities by name nearest to a point."),
    ScriptBinding<&CScriptEntityIterator::FindByNameWithin>(
        "FindByNameWithin", "FindByNameWithin",
        "Find entities by name within a radius. Pass 'null' to start an iteration, or reference to a "
        "previously "
        "found entity to continue a search"),
    ScriptBinding<&CScriptEntityIterator::FindByClassnameNearest>(
        "FindByClassnameNearest", "FindByClassnameNearest",
        "Find entities by class name nearest to a point."),
    ScriptBinding<&CScriptEntityIterator::FindByClassnameWithin>(
        "FindByClassnameWithin", "FindByClassnameWithin",
        "Find entities by class name within a radius. Pass 'null' to start an iteration, or reference to a "
        "previously found entity to continue a search"),
};

ScriptClassDesc_t s_EntityIteratorDesc = [] {
  ScriptClassDesc_t desc;
  desc.m_pszScriptName = "CEntities";
  desc.m_pszClassname = "CScriptEntityIterator";
  desc.m_pszDescription = "!The global list of entities";
  desc.m_pFunctionBindings = s_EntityIteratorFunctions;
  desc.m_nFunctionBindings = int(std::size(s_EntityIteratorFunctions));
  return desc;
}();
CScriptClassDescRegistrar s_EntityIteratorRegistrar(&s_EntityIteratorDesc);

CScriptEntityIterator g_ScriptEntityIterator;

} // namespace

void RegisterEntitiesValue(IScriptVM *pVM) {
  HSCRIPT hEntities = pVM->AddInstance(&s_EntityIteratorDesc, &g_ScriptEntityIterator);
  pVM->PutValue(nullptr, "Entities", ScriptVariant_t(hEntities));
}

// --- CScriptKeyValues

CScriptKeyValues::~CScriptKeyValues() {
  if (m_pKeyValues && m_bOwnsTree)
    m_pKeyValues->deleteThis();
}

HSCRIPT CScriptKeyValues::Wrap(KeyValues *pKeyValues) {
  if (!pKeyValues || !g_pScriptVM)
    return nullptr;
  auto *pWrapper = new CScriptKeyValues(pKeyValues);
  pWrapper->m_bOwnsTree = false;
  return g_pScriptVM->AddInstance(ScriptKeyValuesDesc(), pWrapper);
}

HSCRIPT CScriptKeyValues::ScriptFindKey(const char *pszName) {
  return m_pKeyValues ? Wrap(m_pKeyValues->FindKey(pszName, false)) : nullptr;
}
HSCRIPT CScriptKeyValues::ScriptGetFirstSubKey() {
  return m_pKeyValues ? Wrap(m_pKeyValues->GetFirstSubKey()) : nullptr;
}
HSCRIPT CScriptKeyValues::ScriptGetNextKey() {
  return m_pKeyValues ? Wrap(m_pKeyValues->GetNextKey()) : nullptr;
}
int CScriptKeyValues::ScriptGetKeyValueInt(const char *pszName) {
  return m_pKeyValues ? m_pKeyValues->GetInt(pszName, 0) : 0;
}
float CScriptKeyValues::ScriptGetKeyValueFloat(const char *pszName) {
  return m_pKeyValues ? m_pKeyValues->GetFloat(pszName, 0.0f) : 0.0f;
}
const char *CScriptKeyValues::ScriptGetKeyValueString(const char *pszName) {
  return m_pKeyValues ? m_pKeyValues->GetString(pszName, "") : "";
}
bool CScriptKeyValues::ScriptIsKeyValueEmpty(const char *pszName) {
  return m_pKeyValues ? m_pKeyValues->IsEmpty(pszName) : true;
}
bool CScriptKeyValues::ScriptGetKeyValueBool(const char *pszName) {
  return m_pKeyValues ? m_pKeyValues->GetInt(pszName, 0) != 0 : false;
}
void CScriptKeyValues::ScriptReleaseKeyValues() {
  if (m_pKeyValues && m_bOwnsTree)
    m_pKeyValues->deleteThis();
  m_pKeyValues = nullptr;
}

namespace {

ScriptFunctionBinding_t s_KeyValuesFunctions[] = {
    ScriptBinding<&CScriptKeyValues::ScriptFindKey>(
        "FindKey", "ScriptFindKey",
        "Given a KeyValues object and a key name, find a KeyValues object associated with the key name"),
    ScriptBinding<&CScriptKeyValues::ScriptGetFirstSubKey>(
        "GetFirstSubKey", "ScriptGetFirstSubKey",
        "Given a KeyValues object, return the first sub key object"),
    ScriptBinding<&CScriptKeyValues::ScriptGetNextKey>(
        "GetNextKey", "ScriptGetNextKey",
        "Given a KeyValues object, return the next key object in a sub key group"),
    ScriptBinding<&CScriptKeyValues::ScriptGetKeyValueInt>(
        "GetKeyInt", "ScriptGetKeyValueInt",
        "Given a KeyValues object and a key name, return associated integer value"),
    ScriptBinding<&CScriptKeyValues::ScriptGetKeyValueFloat>(
        "GetKeyFloat", "ScriptGetKeyValueFloat",
        "Given a KeyValues object and a key name, return associated float value"),
    ScriptBinding<&CScriptKeyValues::ScriptGetKeyValueBool>(
        "GetKeyBool", "ScriptGetKeyValueBool",
        "Given a KeyValues object and a key name, return associated bool value"),
    ScriptBinding<&CScriptKeyValues::ScriptGetKeyValueString>(
        "GetKeyString", "ScriptGetKeyValueString",
        "Given a KeyValues object and a key name, return associated string value"),
    ScriptBinding<&CScriptKeyValues::ScriptIsKeyValueEmpty>(
        "IsKeyEmpty", "ScriptIsKeyValueEmpty",
        "Given a KeyValues object and a key name, return true if key name has no value"),
    ScriptBinding<&CScriptKeyValues::ScriptReleaseKeyValues>(
        "ReleaseKeyValues", "ScriptReleaseKeyValues", "Given a root KeyValues object, release its contents"),
};

ScriptClassDesc_t s_KeyValuesDesc = [] {
  ScriptClassDesc_t desc;
  desc.m_pszScriptName = "CScriptKeyValues";
  desc.m_pszClassname = "CScriptKeyValues";
  desc.m_pszDescription = "Wrapper class over KeyValues instance";
  desc.m_pFunctionBindings = s_KeyValuesFunctions;
  desc.m_nFunctionBindings = int(std::size(s_KeyValuesFunctions));
  desc.m_pfnConstruct = []() -> void * { return new CScriptKeyValues(nullptr); };
  desc.m_pfnDestruct = [](void *p) { delete static_cast<CScriptKeyValues *>(p); };
  return desc;
}();
CScriptClassDescRegistrar s_KeyValuesRegistrar(&s_KeyValuesDesc);

} // namespace

ScriptClassDesc_t *ScriptKeyValuesDesc() { return &s_KeyValuesDesc; }
