#include "gameinterface/precache.h"

#include "gameinterface/gameinterface.h"

#include "basis0/dbg.h"
#include "networkstringtabledefs.h"

namespace {

int Add(INetworkStringTable *pTable, const char *pName) {
  if (!pTable || !pName)
    return 0;
  const int index = pTable->AddString(true, pName);
  return index == INVALID_STRING_INDEX ? 0 : index;
}

// The name's index; -1 when the table lacks it.
int Find(INetworkStringTable *pTable, const char *pName) {
  if (!pTable || !pName)
    return 0;
  const int index = pTable->FindStringIndex(pName);
  return index == INVALID_STRING_INDEX ? -1 : index;
}

} // namespace

int PrecacheMaterial(const char *pMaterialName) { return Add(g_pStringTableMaterials, pMaterialName); }

int GetMaterialIndex(const char *pMaterialName) {
  const int index = Find(g_pStringTableMaterials, pMaterialName);
  if (index >= 0)
    return index;
  DevMsg("Warning! GetMaterialIndex: couldn't find material %s\n ", pMaterialName);
  return 0;
}

const char *GetMaterialNameFromIndex(int nMaterialIndex) {
  INetworkStringTable *pTable = g_pStringTableMaterials;
  if (!pTable || nMaterialIndex < 0 || nMaterialIndex >= pTable->GetNumStrings())
    return nullptr;
  return pTable->GetString(nMaterialIndex);
}

int PrecacheParticleSystem(const char *pParticleSystemName) {
  return Add(g_pStringTableParticleEffectNames, pParticleSystemName);
}

int GetParticleSystemIndex(const char *pParticleSystemName) {
  const int index = Find(g_pStringTableParticleEffectNames, pParticleSystemName);
  if (index >= 0)
    return index;
  DevWarning("Server: Missing precache for particle system \"%s\"!\n", pParticleSystemName);
  return 0;
}

int PrecacheEffect(const char *pEffectName) { return Add(g_pStringTableEffectDispatch, pEffectName); }

int GetEffectIndex(const char *pEffectName) {
  const int index = Find(g_pStringTableEffectDispatch, pEffectName);
  if (index >= 0)
    return index;
  DevWarning("Server: Missing precache for effect \"%s\"!\n", pEffectName);
  return 0;
}

int PrecacheMovie(const char *pMovieName) { return Add(g_pStringTableMovies, pMovieName); }
