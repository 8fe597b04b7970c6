#include "basis1/resourceprecacher.h"

#include "assetcache/iassetcache.h"
#include "basis1/interface_connect.h"

// The module's list of precache handlers; this module has none.
struct PrecacheList_t {
  IPrecacheHandler **m_ppHandlers;
  int m_nCount;
};

namespace {

// The newest precacher of each system; zero before any static constructor
// runs, so precachers may be built in any order.
IResourcePrecacher *s_pFirst[PRECACHE_SYSTEM_COUNT] = {};

PrecacheList_t s_PrecacheList = {nullptr, 0};

bool s_bResourceTypesRegistered = false;
bool s_bPrecacheListRegistered = false;

} // namespace

CBaseResourcePrecacher::CBaseResourcePrecacher(int nSystem, const char *pName)
    : m_nSystem(nSystem), m_pName(pName) {
  if (nSystem >= 0 && nSystem < PRECACHE_SYSTEM_COUNT) {
    m_pNext = s_pFirst[nSystem];
    s_pFirst[nSystem] = this;
  }
}

IResourcePrecacher *CBaseResourcePrecacher::First(int nSystem) {
  return nSystem >= 0 && nSystem < PRECACHE_SYSTEM_COUNT ? s_pFirst[nSystem] : nullptr;
}

void RegisterResourcePrecachers() {
  if (!s_bResourceTypesRegistered && g_pPrecacheSystem) {
    s_bResourceTypesRegistered = true;
    for (int i = 0; i < PRECACHE_SYSTEM_COUNT; ++i)
      g_pPrecacheSystem->Register(s_pFirst[i], i);
  }
  if (!s_bPrecacheListRegistered && g_pResourceSystem) {
    s_bPrecacheListRegistered = true;
    g_pResourceSystem->RegisterPrecacheList(&s_PrecacheList);
    for (int i = 0; i < s_PrecacheList.m_nCount; ++i)
      g_pResourceSystem->RegisterPrecacheHandler(s_PrecacheList.m_ppHandlers[i]);
  }
}

void UnregisterResourcePrecachers() {
  if (g_pResourceSystem && s_bPrecacheListRegistered) {
    g_pResourceSystem->UnregisterPrecacheList(&s_PrecacheList);
    s_bPrecacheListRegistered = false;
  }
}
