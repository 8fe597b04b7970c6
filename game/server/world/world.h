// The world: the map's static geometry as entity 0 ("worldspawn"). Creating
// it starts a level on the server side: its precache installs the game
// rules, runs every game system's level start, precaches what every level
// needs and sets the light styles. Its keys carry level-wide settings.
// Main thread only.
#pragma once

#include "entity/baseentity.h"

namespace DT_WORLD {
int SendTableInit();
}

class CWorld : public CBaseEntity {
public:
  DECLARE_CLASS(CWorld, CBaseEntity);
  DECLARE_DATADESC();

  CWorld();
  ~CWorld() override;

  ServerClass *GetServerClass() override;

  bool KeyValue(const char *szKeyName, const char *szValue) override;
  using CBaseEntity::KeyValue;
  void Spawn() override;
  void Precache() override;
  void DecalTrace(trace_t *pTrace, const char *decalName) override;
  int RequiredEdictIndex() override { return 0; }

  bool GetStartDark() const { return m_bStartDark; }
  bool GetDisplayTitle() const { return m_bDisplayTitle; }
  void SetDisplayTitle(bool bDisplayTitle) { m_bDisplayTitle = bDisplayTitle; }
  bool IsColdWorld() const { return m_bColdWorld; }
  int GetTimeOfDay() const { return m_iTimeOfDay; }
  const Vector &GetWorldMins() const { return m_WorldMins; }
  const Vector &GetWorldMaxs() const { return m_WorldMaxs; }
  string_t GetChapterTitle() const { return m_iszChapterTitle; }

private:
  friend int DT_WORLD::SendTableInit();

  void SetWorldBound(Vector &bound, const char *szValue);
  // A sent field of the world changed. The base entity's own helper only
  // knows offsets inside the base.
  void NetworkChanged(const void *pField);

  string_t m_iszChapterTitle;
  float m_flWaveHeight = 0.0f;
  Vector m_WorldMins{0, 0, 0};
  Vector m_WorldMaxs{0, 0, 0};
  bool m_bStartDark = false;
  bool m_bDisplayTitle = false;
  float m_flMaxOccludeeArea = 0.0f;
  float m_flMinOccluderArea = 0.0f;
  float m_flMaxPropScreenSpaceWidth = 0.0f;
  float m_flMinPropScreenSpaceWidth = 0.0f;
  string_t m_iszDetailSpriteMaterial;
  bool m_bColdWorld = false;
  int m_iTimeOfDay = 0;
};

// The world while a level is loaded; null otherwise.
CWorld *GetWorldEntity();
// The built-in pattern of a light style; "m" above style 12.
const char *GetDefaultLightstyleString(int styleIndex);
// The pooled "func_brush", interned at every world precache for fast
// class comparisons.
extern string_t g_iszFuncBrushClassname;
