// What the entity list stores: an object that keeps its own handle. The
// list gives an entity its handle when it is added and the invalid handle
// when it is removed.
#pragma once

#include "basehandle.h"

class IHandleEntity {
public:
  virtual ~IHandleEntity() = default;
  virtual void SetRefEHandle(const CBaseHandle &handle) = 0;
  virtual const CBaseHandle &GetRefEHandle() const = 0;
};
