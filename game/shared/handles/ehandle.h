// A typed entity handle: a CBaseHandle that resolves to T, null when the
// entity is gone (or its slot was reused). EHANDLE is the handle of any
// entity. T must derive from IHandleEntity; it is complete wherever a handle
// is resolved.
#pragma once

#include "basehandle.h"
#include "ihandleentity.h"

class CBaseEntity;

template <class T> class CHandle : public CBaseHandle {
public:
  CHandle() = default;
  CHandle(T *pEntity) { Set(pEntity); }
  explicit CHandle(const CBaseHandle &handle) : CBaseHandle(handle) {}

  T *Get() const { return static_cast<T *>(CBaseHandle::Get()); }
  void Set(const T *pEntity) { CBaseHandle::Set(pEntity); }

  operator T *() const { return Get(); }
  T *operator->() const { return Get(); }
  CHandle &operator=(const T *pEntity) {
    Set(pEntity);
    return *this;
  }
  bool operator==(const T *pEntity) const { return Get() == pEntity; }
  bool operator==(const CHandle &other) const { return CBaseHandle::operator==(other); }
  bool operator!() const { return !Get(); }
};

using EHANDLE = CHandle<CBaseEntity>;
