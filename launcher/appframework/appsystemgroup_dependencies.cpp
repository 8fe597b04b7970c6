// Dependent systems: each system names the systems it needs; the group adds
// the missing ones, closes the dependency sets and orders its systems so
// that each comes after everything it depends on, otherwise keeping the
// order in which they were added.
#include "appframework/appframework.h"

#include "appsystemdependencies.h"
#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <utility>

bool CAppSystemGroup::LoadDependentSystems() {
  CAppSystemDependencySets sets;
  // The array grows while it is walked; the systems added are walked too.
  for (int i = 0; i < m_Systems.Count(); ++i) {
    const char *pDependentName = SystemName(i);
    sets.EnsureSet(i);
    const AppSystemInfo_t *pDependencies = m_Systems[i]->GetDependencies();
    for (const AppSystemInfo_t *pDep = pDependencies;
         pDep && pDep->m_pInterfaceName && pDep->m_pInterfaceName[0]; ++pDep) {
      sets.Add(i, pDep->m_pInterfaceName);
      if (AppSystemCreateInterfaceFn(pDep->m_pInterfaceName, nullptr))
        continue;
      if (!AddSystem(LoadModule(pDep->m_pModuleName), pDep->m_pInterfaceName)) {
        Warning("Unable to load interface %s from %s (Dependency of %s)\n", pDep->m_pInterfaceName,
                pDep->m_pModuleName ? pDep->m_pModuleName : "(null)",
                pDependentName ? pDependentName : "(Unknown)");
        return false;
      }
    }
  }
  ComputeDependencies(sets);
  OrderSystemsByDependencies(sets);
  return true;
}

void CAppSystemGroup::ComputeDependencies(CAppSystemDependencySets &sets) {
  bool bChanged = true;
  while (bChanged) {
    bChanged = false;
    for (int s = 0; s < m_Systems.Count(); ++s) {
      const char *pOwnName = SystemName(s);
      if (!sets.HasSet(s))
        continue;
      // Names are collected first: the set grows while it is read.
      CUtlVector<const char *> names;
      const CUtlDict<int> &own = sets.Set(s);
      for (int n = own.First(); n != own.InvalidIndex(); n = own.Next(n))
        names.AddToTail(own.GetElementName(n));
      for (const char *pDependency : names) {
        int nDict = m_SystemDict.Find(pDependency);
        if (nDict == m_SystemDict.InvalidIndex())
          continue; // served by a parent group: no set here
        int d = m_SystemDict[nDict];
        if (d == s || !sets.HasSet(d))
          continue;
        const CUtlDict<int> &inherited = sets.Set(d);
        for (int x = inherited.First(); x != inherited.InvalidIndex(); x = inherited.Next(x)) {
          const char *pName = inherited.GetElementName(x);
          if (sets.Contains(s, pName))
            continue;
          if (pOwnName && Q_stricmp(pName, pOwnName) == 0) {
            Warning("Encountered a circular dependency with library %s!\n", pName);
            continue;
          }
          sets.Add(s, pName);
          bChanged = true;
        }
      }
    }
  }
}

void CAppSystemGroup::OrderSystemsByDependencies(CAppSystemDependencySets &sets) {
  const int nCount = m_Systems.Count();
  CUtlVector<const char *> names;
  for (int i = 0; i < nCount; ++i)
    names.AddToTail(SystemName(i));
  auto dependsOn = [&](int a, int b) { return names[b] && sets.Contains(a, names[b]); };

  CUtlVector<int> order;
  for (int i = 0; i < nCount; ++i)
    order.AddToTail(i);

  // Move every system after the systems it depends on. Two systems that
  // depend on each other (a cycle, reported when the sets were closed) keep
  // their order; without that the swaps would never end.
  bool bSwapped = true;
  while (bSwapped) {
    bSwapped = false;
    for (int j = 1; j < nCount; ++j) {
      for (int e = 0; e < j; ++e) {
        if (dependsOn(order[e], order[j]) && !dependsOn(order[j], order[e])) {
          std::swap(order[e], order[j]);
          bSwapped = true;
        }
      }
    }
  }
  // Then move systems back towards the order of addition wherever no
  // dependency forbids it.
  bSwapped = true;
  while (bSwapped) {
    bSwapped = false;
    for (int e = 1; e < nCount; ++e) {
      if (order[e] < order[e - 1] && !dependsOn(order[e], order[e - 1])) {
        std::swap(order[e], order[e - 1]);
        bSwapped = true;
      }
    }
  }

  CUtlVector<IAppSystem *> ordered;
  CUtlVector<int> newIndex;
  newIndex.SetCount(nCount);
  for (int position = 0; position < nCount; ++position) {
    ordered.AddToTail(m_Systems[order[position]]);
    newIndex[order[position]] = position;
  }
  m_Systems.Swap(ordered);
  for (int i = m_SystemDict.First(); i != m_SystemDict.InvalidIndex(); i = m_SystemDict.Next(i))
    m_SystemDict[i] = newIndex[m_SystemDict[i]];
}
