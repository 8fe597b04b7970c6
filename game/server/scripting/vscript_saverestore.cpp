// The "ScriptVMServer" save-file block, which carries the VM's state, and
// the instance helper of the entity script classes, which names entity
// instances and binds restored instances to their entities.
//
// Body (little-endian, inside one unnamed block): 32-bit VM present (1/0);
// when present: 32-bit language, 32-bit state size N, then N bytes of
// state. Header: the 16-bit version 2.
#include "scripting/vscript_server.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "saverestore/isaverestore.h"
#include "scripting/scriptbinding.h"
#include "seams/scripting_seam.h"

#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr short SCRIPT_SERVER_SAVE_RESTORE_VERSION = 2;

class CBaseEntityScriptInstanceHelper final : public IScriptInstanceHelper {
public:
  bool DebugText(void *p, char *pBuf, int bufSize) override;
  void *BindRestored(HSCRIPT hInstance, void *pOld, const char *pszId) override;
};
CBaseEntityScriptInstanceHelper g_BaseEntityScriptInstanceHelper;

// The entity's script class; its methods come with the entity's own script
// code.
ScriptClassDesc_t s_BaseEntityDesc = [] {
  ScriptClassDesc_t desc;
  desc.m_pszScriptName = "CBaseEntity";
  desc.m_pszClassname = "CBaseEntity";
  desc.m_pszDescription = "Root class of all server-side entities";
  desc.pHelper = &g_BaseEntityScriptInstanceHelper;
  return desc;
}();
CScriptClassDescRegistrar s_BaseEntityRegistrar(&s_BaseEntityDesc);

// Script ids compare byte by byte as unsigned text; equal ids may repeat.
struct ScriptIdLess {
  bool operator()(const std::string &a, const std::string &b) const {
    return std::memcmp(a.c_str(), b.c_str(), std::min(a.size(), b.size()) + 1) < 0;
  }
};

class CScriptVMSaveRestoreBlockHandler final : public CDefSaveRestoreBlockHandler {
public:
  const char *GetBlockName() override { return "ScriptVMServer"; }

  void WriteSaveHeaders(ISave *pSave) override { pSave->WriteShort(&SCRIPT_SERVER_SAVE_RESTORE_VERSION); }

  void ReadRestoreHeaders(IRestore *pRestore) override {
    short version = 0;
    pRestore->ReadShort(&version);
    m_fDoLoad = version == SCRIPT_SERVER_SAVE_RESTORE_VERSION;
  }

  void Save(ISave *pSave) override {
    pSave->StartBlock();
    const int temp = g_pScriptVM != nullptr;
    pSave->WriteInt(&temp);
    if (g_pScriptVM) {
      const int language = g_pScriptVM->LanguageId();
      pSave->WriteInt(&language);
      CUtlBuffer buffer;
      g_pScriptVM->SaveState(&buffer);
      const int size = buffer.TellPut();
      pSave->WriteInt(&size);
      if (size > 0)
        pSave->WriteData(static_cast<const char *>(buffer.Base()), size);
    }
    pSave->EndBlock();
  }

  void Restore(IRestore *pRestore, bool) override {
    if (!m_fDoLoad || !g_pScriptVM)
      return;
    for (CBaseEntity *pEntity = ToBaseEntity(gEntList.NextEnt(nullptr)); pEntity;
         pEntity = ToBaseEntity(gEntList.NextEnt(pEntity))) {
      if (STRING(pEntity->m_iszScriptId)[0]) {
        g_pScriptVM->AddClass(pEntity->GetScriptDesc());
        m_InstanceMap.emplace(STRING(pEntity->m_iszScriptId), pEntity);
      }
    }
    pRestore->StartBlock();
    if (pRestore->ReadInt() && pRestore->ReadInt() == g_pScriptVM->LanguageId()) {
      const int size = pRestore->ReadInt();
      if (size > 0) {
        std::unique_ptr<char[]> bytes(new char[size_t(size)]);
        const int read = pRestore->ReadData(bytes.get(), size);
        CUtlBuffer buffer(bytes.get(), read, CUtlBuffer::READ_ONLY);
        g_pScriptVM->LoadState(&buffer);
      }
    }
    pRestore->EndBlock();
  }

  void PostRestore() override {
    for (auto &[id, pEntity] : m_InstanceMap) {
      if (pEntity->m_hScriptInstance) {
        ScriptVariant_t variant;
        if (g_pScriptVM && g_pScriptVM->FetchValue(nullptr, id.c_str(), &variant) &&
            variant.m_type == FIELD_HSCRIPT) {
          pEntity->m_ScriptScope.Attach(variant.m_hScript);
          EntityScripts_RunPrecache(pEntity);
        }
      } else {
        pEntity->m_iszScriptId = NULL_STRING;
      }
    }
    m_InstanceMap.clear();
  }

  CBaseEntity *BindRestored(HSCRIPT hInstance, const char *pszId) {
    auto it = m_InstanceMap.find(pszId ? pszId : "");
    if (it == m_InstanceMap.end())
      return nullptr;
    it->second->m_hScriptInstance = hInstance;
    return it->second;
  }

private:
  bool m_fDoLoad = false;
  std::multimap<std::string, CBaseEntity *, ScriptIdLess> m_InstanceMap;
};

CScriptVMSaveRestoreBlockHandler g_ScriptVMSaveRestoreBlockHandler;

bool CBaseEntityScriptInstanceHelper::DebugText(void *p, char *pBuf, int bufSize) {
  auto *pEntity = static_cast<CBaseEntity *>(p);
  const int index = pEntity->edict() ? pEntity->entindex() : 0;
  const char *pszName = STRING(pEntity->GetEntityName());
  if (*pszName)
    Q_snprintf(pBuf, bufSize, "([%d] %s: %s)", index, pEntity->GetClassname(), pszName);
  else
    Q_snprintf(pBuf, bufSize, "([%d] %s)", index, pEntity->GetClassname());
  return true;
}

void *CBaseEntityScriptInstanceHelper::BindRestored(HSCRIPT hInstance, void *, const char *pszId) {
  return g_ScriptVMSaveRestoreBlockHandler.BindRestored(hInstance, pszId);
}

} // namespace

ISaveRestoreBlockHandler *ScriptVMSaveBlockHandler() { return &g_ScriptVMSaveRestoreBlockHandler; }
ScriptClassDesc_t *EntityScriptDesc() { return &s_BaseEntityDesc; }
