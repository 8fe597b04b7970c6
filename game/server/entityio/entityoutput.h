// Entity outputs: a named event of an entity ("OnTrigger", "OnUser1") and
// its list of connections. Each connection names a target, one of its
// inputs, an optional parameter, a delay and how many times it may fire.
// Firing an output calls no target: every connection becomes an event of
// the event queue (eventqueue.h), delivered when due. The connection text
// (the value of an output key in a map, the tail of "AddOutput") is
//   target,input,parameter,delay,times
// with the escape character (27) as separator instead of the comma when the
// text holds one. Main (server) thread only.
#pragma once

#include "datadesc/datadesc.h"
#include "entityio/variant_t.h"
#include "string_t.h"

class CBaseEntity;
class ISaveRestoreOps;

// One connection.
class CEventAction {
public:
  // Parsed from a connection text; without one: no target, input or
  // parameter, delay 0, unlimited. Either way a fresh ID stamp.
  explicit CEventAction(const char *szActionData = nullptr);
  CEventAction(const CEventAction &) = delete;
  CEventAction &operator=(const CEventAction &) = delete;

  string_t m_iTarget;      // null: none; "!..." procedural; else a name, or a class name
  string_t m_iTargetInput; // "Use" when the text gives none
  string_t m_iParameter;   // null: the output's own value is sent
  float m_flDelay = 0.0f;
  int m_nTimesToFire = -1; // -1 unlimited
  int m_iIDStamp;          // unique per connection; the delivered output ID
  CEventAction *m_pNext = nullptr;

  // The last ID stamp handed out (the counter starts at 0 per library load).
  static int s_iNextIDStamp;
};

class CBaseEntityOutput {
public:
  CBaseEntityOutput() = default;
  ~CBaseEntityOutput();
  CBaseEntityOutput(const CBaseEntityOutput &) = delete;
  CBaseEntityOutput &operator=(const CBaseEntityOutput &) = delete;

  // Queues every connection: with its parameter after its own delay, else
  // with value after its delay plus flDelay. Connections whose count runs
  // out are removed on the way.
  void FireOutput(variant_t value, CBaseEntity *pActivator, CBaseEntity *pCaller, float flDelay = 0.0f);

  // At the head: the list is in reverse order of addition.
  void AddEventAction(CEventAction *pEventAction);
  // Unlinks that connection alone (the caller owns it afterwards).
  void RemoveEventAction(CEventAction *pEventAction);
  // Parses a connection text into a new connection at the head.
  void ParseEventAction(const char *szEventData);
  void DeleteAllElements();

  int NumberOfElements() const;
  float GetMaxDelay() const;

  // The connections, first fired first; null while the output is empty.
  CEventAction *GetActionList() const { return m_ActionList; }
  // The type of the value the output passes; void for none.
  fieldtype_t ValueFieldType() const { return m_Value.FieldType(); }

protected:
  variant_t m_Value;
  CEventAction *m_ActionList = nullptr;
};

// An output that passes no value.
class COutputEvent : public CBaseEntityOutput {
public:
  void FireOutput(CBaseEntity *pActivator, CBaseEntity *pCaller, float flDelay = 0.0f);
};

// The operations of every output field: a map key of the output's name
// parses into a connection; saving comes with the save system.
ISaveRestoreOps *GetOutputSaveRestoreOps();

// An output entry of a description: saved, set from the map key of the
// output's name (a connection's text), found by that name.
#define DEFINE_OUTPUT(name, outputName)                                                                      \
  typedescription_t {                                                                                        \
    FIELD_CUSTOM, #name, DATADESC_OFFSET(name), 1, FTYPEDESC_SAVE | FTYPEDESC_KEY | FTYPEDESC_OUTPUT,        \
        outputName, GetOutputSaveRestoreOps(), nullptr, nullptr, 0                                           \
  }
