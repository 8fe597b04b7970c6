// An entity's output ("OnUser1"): the connections it fires. This is the
// record and its description entry; the connections, their text form and
// firing through the event queue come with the entity I/O code. Main
// (server) thread only.
#pragma once

#include "datadesc/datadesc.h"

class CEventAction;
class ISaveRestoreOps;

class CBaseEntityOutput {
public:
  CBaseEntityOutput() = default;
  CBaseEntityOutput(const CBaseEntityOutput &) = delete;
  CBaseEntityOutput &operator=(const CBaseEntityOutput &) = delete;

  // The connections, first fired first; none while the output is empty.
  CEventAction *GetActionList() const { return m_ActionList; }
  // The type of the value the output passes; void for none.
  fieldtype_t ValueFieldType() const { return m_ValueType; }

protected:
  CEventAction *m_ActionList = nullptr;
  fieldtype_t m_ValueType = FIELD_VOID;
};

// An output that passes no value.
class COutputEvent : public CBaseEntityOutput {};

// The save operations shared by every output.
ISaveRestoreOps *GetOutputSaveRestoreOps();

// An output entry of a description: saved, set from the map key of the
// output's name (a connection's text), found by that name.
#define DEFINE_OUTPUT(name, outputName)                                                                      \
  typedescription_t {                                                                                        \
    FIELD_CUSTOM, #name, DATADESC_OFFSET(name), 1, FTYPEDESC_SAVE | FTYPEDESC_KEY | FTYPEDESC_OUTPUT,         \
        outputName, GetOutputSaveRestoreOps(), nullptr, nullptr, 0                                           \
  }
