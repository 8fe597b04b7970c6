// The map's decal entities ("infodecal", "info_projecteddecal").
#pragma once

#include "entity/baseentity.h"

class IRecipientFilter;

// What both share: the "texture" key, removal at spawn, and activation
// that places an unnamed decal at once and makes a named one wait to be
// used (or sent "Activate").
class CMapDecal : public CBaseEntity {
public:
  DECLARE_CLASS(CMapDecal, CBaseEntity);
  DECLARE_DATADESC();

  bool KeyValue(const char *szKeyName, const char *szValue) override;
  using CBaseEntity::KeyValue;
  void Spawn() override;
  void Activate() override;

  // Placed for good; the entity goes.
  void StaticDecal() { PlaceStaticDecal(); }
  // Sent to every player as a temporary entity; the entity goes 0.1 s later.
  void TriggerDecal(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value);
  void InputActivate(inputdata_t &inputdata);

  int GetTexture() const { return m_nTexture; }

protected:
  virtual void PlaceStaticDecal() = 0;
  virtual void SendTriggeredDecal() = 0;

  int m_nTexture;
};

class CDecal : public CMapDecal {
public:
  DECLARE_CLASS(CDecal, CMapDecal);
  DECLARE_DATADESC();

private:
  void PlaceStaticDecal() override;
  void SendTriggeredDecal() override;
  CBaseEntity *GetDecalEntityAndPosition(Vector &position, bool bStatic);

  bool m_bLowPriority;
  string_t m_entityName;
};

class CProjectedDecal : public CMapDecal {
public:
  DECLARE_CLASS(CProjectedDecal, CMapDecal);
  DECLARE_DATADESC();

private:
  void PlaceStaticDecal() override;
  void SendTriggeredDecal() override;

  float m_flDistance;
};

// The decal-target filter's test: static props, entities flagged 0x20 in
// their effects, weapons, items, most props, bullseyes and anything that is
// not a brush model take no map decal.
bool DecalTarget_ShouldHit(IHandleEntity *pHandleEntity);
