// Outputs: connections parsed from their text, firing into the event queue,
// and the operations of output fields (a map key adds a connection).
#include "entityio/entityoutput.h"

#include "entity/baseentity.h"
#include "entityio/eventqueue.h"
#include "gameinterface/gameinterface.h"
#include "saverestore/saverestore_ops.h"
#include "strings/gamestringpool.h"

#include "basis0/dbg.h"
#include "globalvars.h"

#include <cstdlib>
#include <cstring>

int CEventAction::s_iNextIDStamp = 0;

namespace {

constexpr char kEscapeSeparator = 27;
constexpr int kMaxFieldLength = 255;

// Copies the field at p (up to the separator or the end, at most 255
// characters kept) and returns where the next field starts, or null after
// the last one.
const char *NextField(const char *p, char separator, char (&field)[kMaxFieldLength + 1]) {
  const char *pEnd = strchr(p, separator);
  const size_t length = pEnd ? size_t(pEnd - p) : strlen(p);
  const size_t kept = length < size_t(kMaxFieldLength) ? length : size_t(kMaxFieldLength);
  memcpy(field, p, kept);
  field[kept] = '\0';
  return pEnd ? pEnd + 1 : nullptr;
}

float CurTime() { return gpGlobals ? gpGlobals->curtime : 0.0f; }

} // namespace

CEventAction::CEventAction(const char *szActionData) : m_iIDStamp(++s_iNextIDStamp) {
  if (!szActionData)
    return;
  const char separator = strchr(szActionData, kEscapeSeparator) ? kEscapeSeparator : ',';
  char fields[5][kMaxFieldLength + 1] = {};
  const char *p = szActionData;
  for (int i = 0; i < 5 && p; ++i)
    p = NextField(p, separator, fields[i]);

  if (fields[0][0])
    m_iTarget = AllocPooledString(fields[0]);
  m_iTargetInput = AllocPooledString(fields[1][0] ? fields[1] : "Use");
  if (fields[2][0])
    m_iParameter = AllocPooledString(fields[2]);
  if (fields[3][0])
    m_flDelay = float(atof(fields[3]));
  if (fields[4][0]) {
    m_nTimesToFire = atoi(fields[4]);
    if (m_nTimesToFire == 0)
      m_nTimesToFire = -1;
  }
}

CBaseEntityOutput::~CBaseEntityOutput() { DeleteAllElements(); }

void CBaseEntityOutput::FireOutput(variant_t value, CBaseEntity *pActivator, CBaseEntity *pCaller,
                                   float flDelay) {
  CEventAction *pPrev = nullptr;
  CEventAction *ev = m_ActionList;
  while (ev) {
    if (ev->m_iParameter.ToCStr()) {
      // A parameter replaces the value, and the fire delay with it.
      variant_t parameter;
      parameter.SetString(ev->m_iParameter);
      g_EventQueue.AddEvent(ev->m_iTarget.ToCStr(), ev->m_iTargetInput.ToCStr(), parameter, ev->m_flDelay,
                            pActivator, pCaller, ev->m_iIDStamp);
    } else {
      g_EventQueue.AddEvent(ev->m_iTarget.ToCStr(), ev->m_iTargetInput.ToCStr(), value,
                            ev->m_flDelay + flDelay, pActivator, pCaller, ev->m_iIDStamp);
    }

    if (ServerDeveloperOn()) {
      const char *pClass = pCaller ? pCaller->GetClassname() : "NULL";
      const char *pName = pCaller ? STRING(pCaller->GetEntityName()) : "NULL";
      if (ev->m_flDelay != 0.0f)
        DevMsg(2, "(%0.2f) output: (%s,%s) -> (%s,%s,%.1f)(%s)\n", double(CurTime()), pClass, pName,
               STRING(ev->m_iTarget), STRING(ev->m_iTargetInput), double(ev->m_flDelay),
               STRING(ev->m_iParameter));
      else
        DevMsg(2, "(%0.2f) output: (%s,%s) -> (%s,%s)(%s)\n", double(CurTime()), pClass, pName,
               STRING(ev->m_iTarget), STRING(ev->m_iTargetInput), STRING(ev->m_iParameter));
    }
    if (pCaller && (pCaller->m_debugOverlays & OVERLAY_MESSAGE_BIT)) {
      // The overlay line itself comes with the entity debug overlays.
      if (ev->m_flDelay != 0.0f)
        DevMsg(2, "output: (%s,%s) -> (%s,%s,%.1f)\n", pCaller->GetClassname(), pCaller->GetDebugName(),
               STRING(ev->m_iTarget), STRING(ev->m_iTargetInput), double(ev->m_flDelay));
      else
        DevMsg(2, "output: (%s,%s) -> (%s,%s)\n", pCaller->GetClassname(), pCaller->GetDebugName(),
               STRING(ev->m_iTarget), STRING(ev->m_iTargetInput));
    }

    const bool bLastFiring = ev->m_nTimesToFire == 1;
    if (ev->m_nTimesToFire != -1)
      --ev->m_nTimesToFire;
    CEventAction *pNext = ev->m_pNext;
    if (bLastFiring) {
      DevMsg(2, "Removing from action list: (%s,%s) -> (%s,%s)\n", pCaller ? pCaller->GetClassname() : "NULL",
             pCaller ? STRING(pCaller->GetEntityName()) : "NULL", STRING(ev->m_iTarget),
             STRING(ev->m_iTargetInput));
      if (pPrev)
        pPrev->m_pNext = pNext;
      else
        m_ActionList = pNext;
      delete ev;
    } else {
      pPrev = ev;
    }
    ev = pNext;
  }
}

void COutputEvent::FireOutput(CBaseEntity *pActivator, CBaseEntity *pCaller, float flDelay) {
  CBaseEntityOutput::FireOutput(variant_t(), pActivator, pCaller, flDelay);
}

void CBaseEntityOutput::AddEventAction(CEventAction *pEventAction) {
  pEventAction->m_pNext = m_ActionList;
  m_ActionList = pEventAction;
}

void CBaseEntityOutput::RemoveEventAction(CEventAction *pEventAction) {
  CEventAction *pPrev = nullptr;
  for (CEventAction *ev = m_ActionList; ev; pPrev = ev, ev = ev->m_pNext) {
    if (ev != pEventAction)
      continue;
    (pPrev ? pPrev->m_pNext : m_ActionList) = ev->m_pNext;
    ev->m_pNext = nullptr;
    return;
  }
}

void CBaseEntityOutput::ParseEventAction(const char *szEventData) {
  AddEventAction(new CEventAction(szEventData));
}

void CBaseEntityOutput::DeleteAllElements() {
  while (CEventAction *ev = m_ActionList) {
    m_ActionList = ev->m_pNext;
    delete ev;
  }
}

int CBaseEntityOutput::NumberOfElements() const {
  int count = 0;
  for (const CEventAction *ev = m_ActionList; ev; ev = ev->m_pNext)
    ++count;
  return count;
}

float CBaseEntityOutput::GetMaxDelay() const {
  float flMaxDelay = 0.0f;
  for (const CEventAction *ev = m_ActionList; ev; ev = ev->m_pNext)
    if (ev->m_flDelay > flMaxDelay)
      flMaxDelay = ev->m_flDelay;
  return flMaxDelay;
}

namespace {

// Saving an output's connections and value comes with the save system;
// until then an output saves nothing and a map key adds one connection.
class CEventsSaveDataOps final : public CDefSaveRestoreOps {
public:
  bool IsEmpty(const SaveRestoreFieldInfo_t &fieldInfo) override {
    const auto *pOutput = static_cast<const CBaseEntityOutput *>(fieldInfo.pField);
    return !pOutput->GetActionList() && pOutput->ValueFieldType() == FIELD_VOID;
  }
  bool Parse(const SaveRestoreFieldInfo_t &fieldInfo, const char *szValue) override {
    static_cast<CBaseEntityOutput *>(fieldInfo.pField)->ParseEventAction(szValue);
    return true;
  }
};
CEventsSaveDataOps s_EventsSaveDataOps;

} // namespace

ISaveRestoreOps *GetOutputSaveRestoreOps() { return &s_EventsSaveDataOps; }
