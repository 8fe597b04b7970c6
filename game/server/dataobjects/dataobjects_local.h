// The per-type tables of entity data objects and the watcher store.
#pragma once

#include "dataobjects/dataobjects.h"

#include "basis1/utlvector.h"

#include <cstdint>
#include <cstring>
#include <new>

// One type's objects, keyed by entity in 64 buckets.
class IEntityDataInstantiator {
public:
  virtual ~IEntityDataInstantiator() = default;
  virtual void *GetDataObject(const CBaseEntity *pEntity) = 0;
  virtual void *CreateDataObject(const CBaseEntity *pEntity) = 0;
  virtual void DestroyDataObject(const CBaseEntity *pEntity) = 0;
};

template <class T> class CEntityDataInstantiator : public IEntityDataInstantiator {
public:
  ~CEntityDataInstantiator() override {
    for (auto &bucket : m_Buckets)
      for (int i = 0; i < bucket.Count(); ++i)
        delete static_cast<T *>(bucket[i].pData);
  }
  void *GetDataObject(const CBaseEntity *pEntity) override {
    const Bucket &bucket = BucketOf(pEntity);
    for (int i = 0; i < bucket.Count(); ++i)
      if (bucket[i].pEntity == pEntity)
        return bucket[i].pData;
    return nullptr;
  }
  void *CreateDataObject(const CBaseEntity *pEntity) override {
    if (void *pExisting = GetDataObject(pEntity))
      return pExisting;
    // Zero-filled after construction: the record's defaults are zero.
    T *pData = new T;
    memset(static_cast<void *>(pData), 0, sizeof(T));
    BucketOf(pEntity).AddToTail(Entry{pEntity, pData});
    return pData;
  }
  void DestroyDataObject(const CBaseEntity *pEntity) override {
    Bucket &bucket = BucketOf(pEntity);
    for (int i = 0; i < bucket.Count(); ++i) {
      if (bucket[i].pEntity != pEntity)
        continue;
      OnDestroy(static_cast<T *>(bucket[i].pData));
      delete static_cast<T *>(bucket[i].pData);
      bucket.FastRemove(i);
      return;
    }
  }

protected:
  virtual void OnDestroy(T *) {}

private:
  struct Entry {
    const CBaseEntity *pEntity;
    void *pData;
  };
  using Bucket = CUtlVector<Entry>;
  Bucket &BucketOf(const CBaseEntity *pEntity) {
    return m_Buckets[(reinterpret_cast<uintptr_t>(pEntity) / 1024) % 64];
  }
  Bucket m_Buckets[64];
};

// A watched entity's list: the head of its watchers in the watcher store.
struct CWatcherList {
  unsigned short m_list;
};

// Releases a list's watchers from the store (when the list goes).
void WatcherList_Release(CWatcherList *pList);
