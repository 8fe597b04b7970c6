// A server entity for packing tests: the engine reaches its networked fields
// through GetBaseEntity(), so the data record itself stands for the entity.
#pragma once

#include "basehandle.h"
#include "iserverunknown.h"

template <typename Data> class DataEntity : public IServerUnknown {
public:
  void SetRefEHandle(const CBaseHandle &handle) override { m_Handle = handle; }
  const CBaseHandle &GetRefEHandle() const override { return m_Handle; }
  ICollideable *GetCollideable() override { return nullptr; }
  IServerNetworkable *GetNetworkable() override { return nullptr; }
  CBaseEntity *GetBaseEntity() override { return reinterpret_cast<CBaseEntity *>(&m_Data); }

  CBaseHandle m_Handle;
  Data m_Data{};
};
