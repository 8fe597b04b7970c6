// Interlocked (atomic) operations of basis0 on plain words, for code that
// keeps its shared counters and lock-free links in ordinary fields. All are
// sequentially consistent. The 128-bit forms need cmpxchg16b (-mcx16) and a
// 16-byte aligned operand; the lock-free list relies on them.
#pragma once

#include "basis0/platform.h"

#include <atomic>

#ifndef __GCC_HAVE_SYNC_COMPARE_AND_SWAP_16
#error "basis0 needs the 16-byte compare-and-swap: build with -mcx16"
#endif

using int128 = __int128;
static_assert(sizeof(int128) == 16 && alignof(int128) == 16);

// 32-bit. Increment and Decrement return the new value, Exchange and
// ExchangeAdd the old one, CompareExchange the value found; AssignIf stores
// the value when the word equals the comperand and says whether it did.
inline int32 ThreadInterlockedIncrement(int32 volatile *p) {
  return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline int32 ThreadInterlockedDecrement(int32 volatile *p) {
  return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline int32 ThreadInterlockedExchange(int32 volatile *p, int32 value) {
  return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}
inline int32 ThreadInterlockedExchangeAdd(int32 volatile *p, int32 value) {
  return __atomic_fetch_add(p, value, __ATOMIC_SEQ_CST);
}
inline int32 ThreadInterlockedCompareExchange(int32 volatile *p, int32 value, int32 comperand) {
  __atomic_compare_exchange_n(p, &comperand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comperand;
}
inline bool ThreadInterlockedAssignIf(int32 volatile *p, int32 value, int32 comperand) {
  return __atomic_compare_exchange_n(p, &comperand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// 64-bit.
inline int64 ThreadInterlockedIncrement64(int64 volatile *p) {
  return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline int64 ThreadInterlockedDecrement64(int64 volatile *p) {
  return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline int64 ThreadInterlockedExchange64(int64 volatile *p, int64 value) {
  return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}
inline int64 ThreadInterlockedExchangeAdd64(int64 volatile *p, int64 value) {
  return __atomic_fetch_add(p, value, __ATOMIC_SEQ_CST);
}
inline int64 ThreadInterlockedCompareExchange64(int64 volatile *p, int64 value, int64 comperand) {
  __atomic_compare_exchange_n(p, &comperand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comperand;
}
inline bool ThreadInterlockedAssignIf64(int64 volatile *p, int64 value, int64 comperand) {
  return __atomic_compare_exchange_n(p, &comperand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// Pointers.
inline void *ThreadInterlockedExchangePointer(void *volatile *p, void *value) {
  return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}
inline void *ThreadInterlockedCompareExchangePointer(void *volatile *p, void *value, void *comperand) {
  __atomic_compare_exchange_n(p, &comperand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comperand;
}
inline bool ThreadInterlockedAssignPointerIf(void *volatile *p, void *value, void *comperand) {
  return __atomic_compare_exchange_n(p, &comperand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// 128-bit. The __sync forms compile to an inline lock cmpxchg16b with -mcx16,
// where the __atomic forms would call into libatomic (which may take a lock).
inline int128 ThreadInterlockedCompareExchange128(int128 volatile *p, int128 value, int128 comperand) {
  return __sync_val_compare_and_swap(p, comperand, value);
}
inline bool ThreadInterlockedAssignIf128(int128 volatile *p, int128 value, int128 comperand) {
  return __sync_bool_compare_and_swap(p, comperand, value);
}

// An integer shared between threads. Increments and decrements return the
// new value as the plain interlocked functions do.
template <typename T> class CInterlockedIntT {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8, "32-bit or 64-bit integers only");

public:
  constexpr CInterlockedIntT() = default;
  constexpr CInterlockedIntT(T value) : m_value(value) {}
  CInterlockedIntT(const CInterlockedIntT &) = delete;
  CInterlockedIntT &operator=(const CInterlockedIntT &) = delete;

  operator T() const { return m_value.load(); }
  T operator=(T value) {
    m_value.store(value);
    return value;
  }
  T operator++() { return ++m_value; }
  T operator--() { return --m_value; }
  T operator++(int) { return m_value++; }
  T operator--(int) { return m_value--; }
  T operator+=(T add) { return m_value += add; }
  T operator-=(T sub) { return m_value -= sub; }
  // Stores value when the current value is comperand; true when it did.
  bool AssignIf(T comperand, T value) { return m_value.compare_exchange_strong(comperand, value); }
  T GetRaw() const { return m_value.load(std::memory_order_relaxed); }

private:
  std::atomic<T> m_value{0};
};

using CInterlockedInt = CInterlockedIntT<int32>;
using CInterlockedUInt = CInterlockedIntT<uint32>;
using CInterlockedInt64 = CInterlockedIntT<int64>;

// A pointer shared between threads.
template <typename T> class CInterlockedPtr {
public:
  constexpr CInterlockedPtr() = default;
  constexpr CInterlockedPtr(T *value) : m_value(value) {}
  CInterlockedPtr(const CInterlockedPtr &) = delete;
  CInterlockedPtr &operator=(const CInterlockedPtr &) = delete;

  operator T *() const { return m_value.load(); }
  T *operator->() const { return m_value.load(); }
  T *operator=(T *value) {
    m_value.store(value);
    return value;
  }
  bool AssignIf(T *comperand, T *value) { return m_value.compare_exchange_strong(comperand, value); }

private:
  std::atomic<T *> m_value{nullptr};
};
