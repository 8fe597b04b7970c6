// A server entity with its model, as the engine reaches it.
#pragma once

#include "iserverunknown.h"
#include "string_t.h"

class IServerEntity : public IServerUnknown {
public:
  virtual int GetModelIndex() const = 0;
  virtual string_t GetModelName() const = 0;
  virtual void SetModelIndex(int index) = 0;
};
