// The entity factory dictionary: every entity class of the library installs
// one factory per map class name ("worldspawn", "info_player_start", ...)
// while the library's statics are built; entities are then created by name
// through it. Class names are compared without regard to ASCII letter case.
// Main (server) thread only.
#pragma once

#include "iservernetworkable.h"

#include "basis1/utldict.h"

#include <cstddef>

// Builds and destroys entities of one class. Factories are static objects
// that live as long as the library.
class IEntityFactory {
public:
  // Allocates and constructs one entity; returns its networkable.
  virtual IServerNetworkable *Build(const char *pClassName) = 0;
  // Releases the entity through its networkable; nothing for null.
  virtual void Release(IServerNetworkable *pNetworkable) = 0;
  virtual size_t EntitySize() = 0;

protected:
  ~IEntityFactory() = default;
};

class IEntityFactoryDictionary {
public:
  virtual void InstallFactory(IEntityFactory *pFactory, const char *pClassName) = 0;
  virtual IServerNetworkable *Create(const char *pClassName) = 0;
  virtual void Destroy(const char *pClassName, IServerNetworkable *pNetworkable) = 0;
  virtual IEntityFactory *FindFactory(const char *pClassName) = 0;
  // The dictionary's own copy of an installed name; null for a name that is
  // not installed.
  virtual const char *GetCannonicalName(const char *pClassName) = 0;

protected:
  ~IEntityFactoryDictionary() = default;
};

class CEntityFactoryDictionary final : public IEntityFactoryDictionary {
public:
  CEntityFactoryDictionary();

  void InstallFactory(IEntityFactory *pFactory, const char *pClassName) override;
  IServerNetworkable *Create(const char *pClassName) override;
  void Destroy(const char *pClassName, IServerNetworkable *pNetworkable) override;
  IEntityFactory *FindFactory(const char *pClassName) override;
  const char *GetCannonicalName(const char *pClassName) override;

  // The console listings, in dictionary order.
  void DumpFactoryNames() const;
  void DumpEntitySizes() const;

  // The installed names, in dictionary order, for the listings.
  int Count() const { return m_Factories.Count(); }
  int First() const { return m_Factories.First(); }
  int Next(int i) const { return m_Factories.Next(i); }
  static constexpr int InvalidIndex() { return CUtlDict<IEntityFactory *>::InvalidIndex(); }
  const char *NameAt(int i) const { return m_Factories.GetElementName(i); }
  IEntityFactory *FactoryAt(int i) const { return m_Factories[i]; }

private:
  // Not owned: factories are static objects.
  CUtlDict<IEntityFactory *> m_Factories;
};

// The library's dictionary, built on first use (the first installation,
// during static construction), so installation order does not matter.
IEntityFactoryDictionary *EntityFactoryDictionary();
// The same object, for its listings.
CEntityFactoryDictionary *EntityFactoryDictionaryObject();

// The factory of one class, installed under one map class name at
// construction.
template <class T> class CEntityFactory final : public IEntityFactory {
public:
  explicit CEntityFactory(const char *pClassName) { EntityFactoryDictionary()->InstallFactory(this, pClassName); }

  IServerNetworkable *Build(const char *pClassName) override {
    T *pEntity = new T;
    pEntity->PostConstructor(pClassName);
    return pEntity->NetworkProp();
  }
  void Release(IServerNetworkable *pNetworkable) override {
    if (pNetworkable)
      pNetworkable->Release();
  }
  size_t EntitySize() override { return sizeof(T); }
};

// Binds a map class name to the class that an entity of that name is.
#define LINK_ENTITY_TO_CLASS(mapClassName, DLLClassName)                                                             \
  static CEntityFactory<DLLClassName> g_EntityFactory_##mapClassName(#mapClassName)
