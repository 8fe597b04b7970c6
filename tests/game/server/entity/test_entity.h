// A small entity class for the base entity's tests: its own description
// (a key that hides the base's, a function, an input) and counters of the
// change notices the base raises.
#pragma once

#include "entity/baseentity.h"

class CTestEntity : public CBaseEntity {
public:
  DECLARE_CLASS(CTestEntity, CBaseEntity);
  DECLARE_DATADESC();

  explicit CTestEntity(bool bServerOnly = false) : CBaseEntity(bServerOnly) {}

  void NetworkStateChanged_m_fFlags(void *pVar) override { ++m_nFlagsNotices; }
  void NetworkStateChanged_m_iHealth(void *pVar) override { ++m_nHealthNotices; }
  bool IsPlayer() const override { return m_bPlayer; }

  void TestThink() { ++m_nThinks; }
  void TestUse(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value) { ++m_nUses; }
  void TestTouch(CBaseEntity *pOther) { ++m_nTouches; }
  void InputPoke(inputdata_t &inputdata) {}

  int m_iOwnHealth; // key "health", hiding the base's
  float m_flRange;  // key "range"
  int m_nFlagsNotices;
  int m_nHealthNotices;
  int m_nThinks;
  int m_nUses;
  int m_nTouches;
  bool m_bPlayer;
};
