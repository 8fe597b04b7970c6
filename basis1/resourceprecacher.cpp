#include "basis1/resourceprecacher.h"

#include "assetcache/iassetcache.h"
#include "basis1/interface_connect.h"

// The module's list of precache handlers; this module has none.
struct PrecacheList_t {
  IPrecacheHandler **m_ppHandlers;
  int m_nCount;
};

namespace {

// One precacher per resource type; this module precaches no type itself.
constexpr int RESOURCE_TYPE_COUNT = 5;
IResourcePrecacher *s_ResourceTypes[RESOURCE_TYPE_COUNT] = {};

PrecacheList_t s_PrecacheList = {nullptr, 0};

bool s_bResourceTypesRegistered = false;
bool s_bPrecacheListRegistered = false;

} // namespace

void RegisterResourcePrecachers() {
  if (!s_bResourceTypesRegistered && g_pPrecacheSystem) {
    s_bResourceTypesRegistered = true;
    for (int i = 0; i < RESOURCE_TYPE_COUNT; ++i)
      g_pPrecacheSystem->Register(s_ResourceTypes[i], i);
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
