// The deferred-set queue: values set on other threads for variables of the
// deferred-set mask wait here until the main thread applies them, in order.
#include "cvar_local.h"

bool CCvar::CanApplyDeferredSets() const { return std::this_thread::get_id() == m_MainThread; }

void CCvar::QueueDeferredSet(ConVar *pVar, const char *pValue) {
  std::lock_guard<std::mutex> lock(m_DeferredLock);
  m_DeferredSets.push_back({pVar, DEFERRED_TEXT, pValue ? pValue : "", 0, 0.0f});
}

void CCvar::QueueDeferredSet(ConVar *pVar, int nValue) {
  std::lock_guard<std::mutex> lock(m_DeferredLock);
  m_DeferredSets.push_back({pVar, DEFERRED_INT, {}, nValue, 0.0f});
}

void CCvar::QueueDeferredSet(ConVar *pVar, float flValue) {
  std::lock_guard<std::mutex> lock(m_DeferredLock);
  m_DeferredSets.push_back({pVar, DEFERRED_FLOAT, {}, 0, flValue});
}

bool CCvar::HasDeferredSets() const {
  std::lock_guard<std::mutex> lock(m_DeferredLock);
  return !m_DeferredSets.empty();
}

void CCvar::ApplyDeferredSets() {
  if (!CanApplyDeferredSets())
    return;
  std::vector<DeferredSet_t> sets;
  {
    std::lock_guard<std::mutex> lock(m_DeferredLock);
    sets.swap(m_DeferredSets);
  }
  // Sets through the variable's own setters, which apply them here.
  for (const DeferredSet_t &set : sets) {
    IConVar *pVar = set.m_pVar;
    switch (set.m_Kind) {
    case DEFERRED_TEXT:
      pVar->SetValue(set.m_Text.c_str());
      break;
    case DEFERRED_INT:
      pVar->SetValue(set.m_nValue);
      break;
    case DEFERRED_FLOAT:
      pVar->SetValue(set.m_flValue);
      break;
    }
  }
}

void CCvar::RedirectDeferredSets(ConVar *pFrom, ConVar *pTo) {
  if (!pFrom)
    return;
  std::lock_guard<std::mutex> lock(m_DeferredLock);
  for (size_t i = 0; i < m_DeferredSets.size();) {
    if (m_DeferredSets[i].m_pVar != pFrom) {
      ++i;
    } else if (pTo) {
      m_DeferredSets[i++].m_pVar = pTo;
    } else {
      m_DeferredSets.erase(m_DeferredSets.begin() + long(i));
    }
  }
}
