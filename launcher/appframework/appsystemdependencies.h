// The dependency sets a group builds while it loads dependent systems: one
// set of interface names per system, by the system's index in the group.
// The sets own copies of the names, so dependency lists need only live for
// the call that returned them.
#pragma once

#include "basis1/utldict.h"
#include "basis1/utlvector.h"

class CAppSystemDependencySets {
public:
  CAppSystemDependencySets() = default;
  ~CAppSystemDependencySets() { m_Sets.PurgeAndDeleteElements(); }
  CAppSystemDependencySets(const CAppSystemDependencySets &) = delete;
  CAppSystemDependencySets &operator=(const CAppSystemDependencySets &) = delete;

  // Makes sure system nSystem has a set (empty at first).
  void EnsureSet(int nSystem) {
    while (m_Sets.Count() <= nSystem)
      m_Sets.AddToTail(new CUtlDict<int>(false));
  }
  // Names compared byte by byte.
  bool Contains(int nSystem, const char *pName) const {
    return m_Sets.IsValidIndex(nSystem) && m_Sets[nSystem]->HasElement(pName);
  }
  // False when the name was there already.
  bool Add(int nSystem, const char *pName) {
    EnsureSet(nSystem);
    if (m_Sets[nSystem]->HasElement(pName))
      return false;
    m_Sets[nSystem]->Insert(pName, 0);
    return true;
  }
  bool HasSet(int nSystem) const { return m_Sets.IsValidIndex(nSystem); }
  const CUtlDict<int> &Set(int nSystem) const { return *m_Sets[nSystem]; }

private:
  CUtlVector<CUtlDict<int> *> m_Sets;
};
