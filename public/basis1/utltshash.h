// CUtlTSHash: a hash of key to data for any number of threads, with a fixed
// number of buckets, each a chain under its own read-write spin lock.
// Entries are only added while the hash is shared: Find walks a chain
// without a lock (an entry is complete before it is linked, and links never
// change afterwards), and inserters block only inserters of the same bucket.
// RemoveAll and Purge must not overlap any other call.
//
// Entries come from a CMemoryPool, which is not thread-safe itself and so
// sits behind a mutex.
#pragma once

#include "basis0/dbg.h"
#include "basis0/threadtools.h"
#include "basis1/mempool.h"

#include <cstdint>
#include <new>
#include <type_traits>

// The default hashing: integer and pointer keys mixed by the 64-bit
// finaliser of MurmurHash3 so that keys with regular low bits (aligned
// pointers, multiples of a stride) still spread over the buckets.
template <int BUCKET_COUNT, class KEYTYPE> class CUtlTSHashGenericHash {
public:
  static int Hash(KEYTYPE key, int nBucketMask) {
    uint64 h;
    if constexpr (std::is_pointer_v<KEYTYPE>)
      h = uint64(reinterpret_cast<uintptr_t>(key));
    else
      h = uint64(key);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return int(h & uint64(nBucketMask));
  }
  static bool Compare(KEYTYPE lhs, KEYTYPE rhs) { return lhs == rhs; }
};

using UtlTSHashHandle_t = uintptr_t;

template <class Data, int BUCKET_COUNT = 2048, class KEYTYPE = uintptr_t,
          class HashFuncs = CUtlTSHashGenericHash<BUCKET_COUNT, KEYTYPE>, int nAlignment = 0>
class CUtlTSHash {
  static_assert(BUCKET_COUNT > 0 && (BUCKET_COUNT & (BUCKET_COUNT - 1)) == 0,
                "bucket count is a power of two");

public:
  // nAllocationCount: entries per blob of the entry pool.
  explicit CUtlTSHash(int nAllocationCount = 256)
      : m_EntryMemory(int(sizeof(HashFixedData_t)), nAllocationCount, CMemoryPool::GROW_SLOW, "CUtlTSHash",
                      (unsigned short)(nAlignment ? nAlignment : alignof(HashFixedData_t))) {
    for (HashBucket_t &bucket : m_aBuckets)
      bucket.m_pFirst = nullptr;
  }
  ~CUtlTSHash() { Purge(); }
  CUtlTSHash(const CUtlTSHash &) = delete;
  CUtlTSHash &operator=(const CUtlTSHash &) = delete;

  static constexpr UtlTSHashHandle_t InvalidHandle() { return 0; }

  // The key's entry, or the invalid handle.
  UtlTSHashHandle_t Find(KEYTYPE uiKey) const {
    const HashBucket_t &bucket = m_aBuckets[HashFuncs::Hash(uiKey, BUCKET_MASK)];
    return Find(uiKey, First(bucket), nullptr);
  }

  // The key's entry, made from data when the key is new; *pDidInsert tells
  // which. Of several threads inserting one new key, exactly one makes it
  // and all get the same entry.
  UtlTSHashHandle_t Insert(KEYTYPE uiKey, const Data &data, bool *pDidInsert = nullptr) {
    if (pDidInsert)
      *pDidInsert = false;
    HashBucket_t &bucket = m_aBuckets[HashFuncs::Hash(uiKey, BUCKET_MASK)];

    // Most keys exist already: look without a lock first, then under the
    // read lock at what was added meanwhile, and only then lock out the
    // other inserters to add it.
    HashFixedData_t *pSeen = First(bucket);
    UtlTSHashHandle_t h = Find(uiKey, pSeen, nullptr);
    if (h != InvalidHandle())
      return h;

    bucket.m_AddLock.LockForRead();
    HashFixedData_t *pSeenLocked = First(bucket);
    h = Find(uiKey, pSeenLocked, pSeen);
    bucket.m_AddLock.UnlockRead();
    if (h != InvalidHandle())
      return h;

    bucket.m_AddLock.LockForWrite();
    h = Find(uiKey, First(bucket), pSeenLocked);
    if (h == InvalidHandle()) {
      HashFixedData_t *pEntry = NewEntry(uiKey, data);
      pEntry->m_pNext = First(bucket);
      // The entry is complete before a lock-free reader can reach it.
      __atomic_store_n(&bucket.m_pFirst, pEntry, __ATOMIC_RELEASE);
      h = UtlTSHashHandle_t(pEntry);
      if (pDidInsert)
        *pDidInsert = true;
    }
    bucket.m_AddLock.UnlockWrite();
    return h;
  }

  Data &Element(UtlTSHashHandle_t h) { return Entry(h)->m_Data; }
  const Data &Element(UtlTSHashHandle_t h) const { return Entry(h)->m_Data; }
  Data &operator[](UtlTSHashHandle_t h) { return Element(h); }
  const Data &operator[](UtlTSHashHandle_t h) const { return Element(h); }
  KEYTYPE GetID(UtlTSHashHandle_t h) const { return Entry(h)->m_uiKey; }

  // Entries in the hash.
  int Count() const {
    AUTO_LOCK(m_EntryMutex);
    return m_EntryMemory.Count();
  }

  // Empties every bucket; the entry memory is kept for reuse.
  void RemoveAll() {
    for (HashBucket_t &bucket : m_aBuckets) {
      bucket.m_AddLock.LockForWrite();
      HashFixedData_t *pEntry = bucket.m_pFirst;
      bucket.m_pFirst = nullptr;
      bucket.m_AddLock.UnlockWrite();
      while (pEntry) {
        HashFixedData_t *pNext = pEntry->m_pNext;
        pEntry->~HashFixedData_t();
        AUTO_LOCK(m_EntryMutex);
        m_EntryMemory.Free(pEntry);
        pEntry = pNext;
      }
    }
  }
  // RemoveAll, and the entry memory is freed.
  void Purge() {
    RemoveAll();
    AUTO_LOCK(m_EntryMutex);
    m_EntryMemory.Clear();
  }

private:
  static constexpr int BUCKET_MASK = BUCKET_COUNT - 1;

  struct HashFixedData_t {
    KEYTYPE m_uiKey;
    Data m_Data;
    HashFixedData_t *m_pNext;
  };
  struct HashBucket_t {
    HashFixedData_t *m_pFirst;
    CThreadSpinRWLock m_AddLock;
  };

  static HashFixedData_t *First(const HashBucket_t &bucket) {
    return __atomic_load_n(&bucket.m_pFirst, __ATOMIC_ACQUIRE);
  }
  static HashFixedData_t *Entry(UtlTSHashHandle_t h) {
    Assert(h != InvalidHandle());
    return reinterpret_cast<HashFixedData_t *>(h);
  }

  // Walks from pFirst up to (not including) pStop.
  static UtlTSHashHandle_t Find(KEYTYPE uiKey, HashFixedData_t *pFirst, HashFixedData_t *pStop) {
    for (HashFixedData_t *pEntry = pFirst; pEntry != pStop; pEntry = pEntry->m_pNext) {
      if (HashFuncs::Compare(pEntry->m_uiKey, uiKey))
        return UtlTSHashHandle_t(pEntry);
    }
    return InvalidHandle();
  }

  HashFixedData_t *NewEntry(KEYTYPE uiKey, const Data &data) {
    void *pMemory;
    {
      AUTO_LOCK(m_EntryMutex);
      pMemory = m_EntryMemory.Alloc();
    }
    Assert(pMemory);
    return ::new (pMemory) HashFixedData_t{uiKey, data, nullptr};
  }

  HashBucket_t m_aBuckets[BUCKET_COUNT];
  CMemoryPool m_EntryMemory;
  mutable CThreadMutex m_EntryMutex;
};
