// The entity factory dictionary and its console listings.
#include "entityfactory/entityfactory.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"

CEntityFactoryDictionary::CEntityFactoryDictionary() : m_Factories(true, 0, 128) {}

CEntityFactoryDictionary *EntityFactoryDictionaryObject() {
  static CEntityFactoryDictionary s_Dictionary;
  return &s_Dictionary;
}

IEntityFactoryDictionary *EntityFactoryDictionary() { return EntityFactoryDictionaryObject(); }

void CEntityFactoryDictionary::InstallFactory(IEntityFactory *pFactory, const char *pClassName) {
  // A second installation of a name is kept beside the first.
  m_Factories.Insert(pClassName, pFactory);
}

IEntityFactory *CEntityFactoryDictionary::FindFactory(const char *pClassName) {
  if (!pClassName)
    return nullptr;
  const int i = m_Factories.Find(pClassName);
  return i == InvalidIndex() ? nullptr : m_Factories[i];
}

IServerNetworkable *CEntityFactoryDictionary::Create(const char *pClassName) {
  IEntityFactory *pFactory = FindFactory(pClassName);
  if (!pFactory) {
    Warning("Attempted to create unknown entity type %s!\n", pClassName ? pClassName : "(null)");
    return nullptr;
  }
  // The factory hears the name as the caller spelled it.
  return pFactory->Build(pClassName);
}

void CEntityFactoryDictionary::Destroy(const char *pClassName, IServerNetworkable *pNetworkable) {
  IEntityFactory *pFactory = FindFactory(pClassName);
  if (!pFactory) {
    Warning("Attempted to destroy unknown entity type %s!\n", pClassName ? pClassName : "(null)");
    return;
  }
  pFactory->Release(pNetworkable);
}

const char *CEntityFactoryDictionary::GetCannonicalName(const char *pClassName) {
  if (!pClassName)
    return nullptr;
  const int i = m_Factories.Find(pClassName);
  return i == InvalidIndex() ? nullptr : m_Factories.GetElementName(i);
}

void CEntityFactoryDictionary::DumpFactoryNames() const {
  for (int i = First(); i != InvalidIndex(); i = Next(i))
    Warning("%s\n", NameAt(i));
}

void CEntityFactoryDictionary::DumpEntitySizes() const {
  for (int i = First(); i != InvalidIndex(); i = Next(i))
    Msg(" %s: %d", NameAt(i), static_cast<int>(FactoryAt(i)->EntitySize()));
}

namespace {

ConCommand dumpentityfactories(
    "dumpentityfactories", [] { EntityFactoryDictionaryObject()->DumpFactoryNames(); }, "Lists all entity factory names.",
    FCVAR_GAMEDLL);

ConCommand dump_entity_sizes(
    "dump_entity_sizes", [](const CCommand &) { EntityFactoryDictionaryObject()->DumpEntitySizes(); },
    "Print sizeof(entclass)");

} // namespace
