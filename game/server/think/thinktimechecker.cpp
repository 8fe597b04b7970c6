// The think-time checker.
#include "think/thinktimechecker.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"

namespace {
ConVar sv_thinktimecheck("sv_thinktimecheck", "0", 0, "Check for thinktimes all on same timestamp.");
} // namespace

CThinkTimeChecker g_ThinkTimeChecker;

void CThinkTimeChecker::Record(int nFrame, CBaseEntity *pEntity, float thinkTime, int) {
  if (nFrame != m_nFrame) {
    if (m_bActive) {
      Report();
      for (int i = 0; i < m_Items.Count(); ++i)
        delete m_Items[i];
      m_Items.RemoveAll();
      m_nFrame = nFrame;
    }
  }
  m_bActive = sv_thinktimecheck.GetInt() != 0;
  if (!m_bActive)
    return;

  int pos = 0;
  while (pos < m_Items.Count() && m_Items[pos]->thinkTime < thinkTime)
    ++pos;
  if (pos == m_Items.Count() || m_Items[pos]->thinkTime != thinkTime)
    m_Items.InsertBefore(pos, new Item);
  Item &item = *m_Items[pos];
  item.thinkTime = thinkTime;
  item.tick = pEntity ? pEntity->m_nNextThinkTick : 0;
  item.entities.AddToTail(pEntity ? pEntity->GetRefEHandle() : CBaseHandle());
}

void CThinkTimeChecker::Report() {
  if (m_Items.Count() == 0)
    return;
  Msg("-----------------\nThink report frame %i\n", gpGlobals ? gpGlobals->tickcount : 0);
  for (int i = 0; i < m_Items.Count(); ++i) {
    const Item &item = *m_Items[i];
    if (item.entities.Count() == 0)
      continue;
    Msg("thinktime %f, %i entities\n", item.thinkTime, item.entities.Count());
    for (int j = 0; j < item.entities.Count(); ++j) {
      CBaseEntity *pEntity = ToBaseEntity(gEntList.LookupEntity(item.entities[j]));
      Msg("  %p : %30s (last %5i/next %5i)\n", static_cast<void *>(pEntity),
          pEntity ? pEntity->GetClassname() : "NULL", pEntity ? pEntity->m_nLastThinkTick : 0,
          pEntity ? pEntity->m_nNextThinkTick : 0);
    }
  }
}
