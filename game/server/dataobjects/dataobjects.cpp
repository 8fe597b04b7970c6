// The data-object tables (one per type, made by a game system at library
// start) and the entity's operations on them.
#include "dataobjects/dataobjects_local.h"

#include "entity/baseentity.h"
#include "gamesystems/igamesystem.h"
#include "touch/touchlink.h"

namespace {

// Records of the movement and model code, sized as they are, until their
// owners give them fields.
template <int N> struct OpaqueRecord {
  unsigned char bytes[N];
};

class CWatcherListInstantiator final : public CEntityDataInstantiator<CWatcherList> {
protected:
  void OnDestroy(CWatcherList *pList) override { WatcherList_Release(pList); }
};

constexpr int kMaxDataObjectTypes = 32;
IEntityDataInstantiator *s_Instantiators[kMaxDataObjectTypes];

class CDataObjectAccessSystem final : public CAutoGameSystem {
public:
  const char *Name() override { return "CDataObjectAccessSystem"; }
  bool Init() override {
    auto install = [](int type, IEntityDataInstantiator *pInstantiator) {
      if (!s_Instantiators[type])
        s_Instantiators[type] = pInstantiator;
      else
        delete pInstantiator;
    };
    install(GROUNDLINK, new CEntityDataInstantiator<groundlink_t>);
    install(TOUCHLINK, new CEntityDataInstantiator<touchlink_t>);
    install(STEPSIMULATION, new CEntityDataInstantiator<OpaqueRecord<184>>);
    install(MODELSCALE, new CEntityDataInstantiator<OpaqueRecord<16>>);
    install(POSITIONWATCHER, new CWatcherListInstantiator);
    install(PHYSICSPUSHLIST, new CEntityDataInstantiator<OpaqueRecord<544>>);
    install(MPHYSICSUPDATEAI, new CEntityDataInstantiator<OpaqueRecord<12>>);
    install(MPHYSICSWATCHER, new CWatcherListInstantiator);
    return true;
  }
  void Shutdown() override {
    for (IEntityDataInstantiator *&pInstantiator : s_Instantiators) {
      delete pInstantiator;
      pInstantiator = nullptr;
    }
  }
};

CDataObjectAccessSystem s_DataObjectAccessSystem;

IEntityDataInstantiator *Instantiator(int type) {
  return type >= 0 && type < kMaxDataObjectTypes ? s_Instantiators[type] : nullptr;
}

} // namespace

bool CBaseEntity::HasDataObjectType(int type) const {
  return type >= 0 && type < kMaxDataObjectTypes && (m_fDataObjectTypes & (1 << type)) != 0;
}

void *CBaseEntity::GetDataObject(int type) {
  if (!HasDataObjectType(type))
    return nullptr;
  IEntityDataInstantiator *pInstantiator = Instantiator(type);
  return pInstantiator ? pInstantiator->GetDataObject(this) : nullptr;
}

void *CBaseEntity::CreateDataObject(int type) {
  if (type < 0 || type >= kMaxDataObjectTypes)
    return nullptr;
  m_fDataObjectTypes |= 1 << type;
  IEntityDataInstantiator *pInstantiator = Instantiator(type);
  return pInstantiator ? pInstantiator->CreateDataObject(this) : nullptr;
}

void CBaseEntity::DestroyDataObject(int type) {
  if (!HasDataObjectType(type))
    return;
  if (IEntityDataInstantiator *pInstantiator = Instantiator(type))
    pInstantiator->DestroyDataObject(this);
  m_fDataObjectTypes &= ~(1 << type);
}

void CBaseEntity::DestroyAllDataObjects() {
  for (int type = 0; type < NUM_DATAOBJECT_TYPES; ++type)
    if (HasDataObjectType(type))
      DestroyDataObject(type);
}
