// An entity that records the inputs it receives (name, value as text and
// type, activator, caller, output ID, time) and has an output of its own,
// for the tests of inputs, outputs and the event queue.
#pragma once

#include "entity/baseentity.h"
#include "entityio/eventqueue.h"
#include "entitylist/entitylist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "strings/gamestringpool.h"

#include "../entity/entity_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CIoRecorder : public CBaseEntity {
public:
  DECLARE_CLASS(CIoRecorder, CBaseEntity);
  DECLARE_DATADESC();

  struct Received {
    std::string input;
    std::string value;
    fieldtype_t type;
    CBaseEntity *pActivator;
    CBaseEntity *pCaller;
    int outputID;
    float time;
  };

  void Record(const char *pInput, inputdata_t &data) {
    m_Received.push_back({pInput, data.value.String(), data.value.FieldType(), data.pActivator, data.pCaller,
                          data.nOutputID, gpGlobals ? gpGlobals->curtime : 0.0f});
  }
  void InputOpen(inputdata_t &data) { Record("Open", data); }
  void InputSetCount(inputdata_t &data) { Record("SetCount", data); }
  void InputSetText(inputdata_t &data) { Record("SetText", data); }
  // Fires OnRelay at once: a chain of zero delays.
  void InputRelay(inputdata_t &data) {
    Record("Relay", data);
    m_OnRelay.FireOutput(data.pActivator, this);
  }
  // Drops every queued event of the input's caller, this one's included.
  void InputCancelCallers(inputdata_t &data) {
    Record("CancelCallers", data);
    g_EventQueue.CancelEvents(data.pCaller);
  }

  COutputEvent m_OnRelay;
  int m_iLevel; // field input "Level"
  std::vector<Received> m_Received;
};

// Tests with entities in slots, the frame's time under their control and an
// empty event queue.
class IoTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = gpGlobals;
    gpGlobals = &m_Globals;
    g_EventQueue.Clear();
  }
  void TearDown() override {
    // Removed entities are released before the slots let go of the rest.
    gEntList.CleanupDeleteList();
    g_EventQueue.Clear();
    g_EventQueue.SetPaused(false);
    g_EventQueue.SetStepCount(1);
    gpGlobals = m_pSaved;
  }
  CIoRecorder *Recorder(const char *pName) {
    CIoRecorder *pEnt = m_Slots.Networked<CIoRecorder>();
    pEnt->m_iClassname = AllocPooledString("test_recorder");
    pEnt->SetName(pName ? AllocPooledString(pName) : NULL_STRING);
    return pEnt;
  }
  // Services the queue at the given time.
  void RunAt(float time) {
    m_Globals.curtime = time;
    ServiceEventQueue();
  }
  static variant_t Text(const char *pText) {
    variant_t value;
    value.SetString(AllocPooledString(pText));
    return value;
  }
  static variant_t Int(int i) {
    variant_t value;
    value.SetInt(i);
    return value;
  }

  CGlobalVars m_Globals;
  CGlobalVars *m_pSaved = nullptr;
  EntitySlots m_Slots;
};
