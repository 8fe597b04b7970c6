// The AI behaviour dictionary.
#include "behaviors/behaviordictionary.h"

#include "basis1/strtools.h"
#include "basis1/utldict.h"

namespace {

CUtlDict<BehaviorClassEntry> &Dictionary() {
  static CUtlDict<BehaviorClassEntry> s_Dictionary(false);
  return s_Dictionary;
}

} // namespace

void BehaviorDictionary_Register(const char *pBehaviorName, const char *pClassName, size_t size,
                                 BehaviorCreateFn pfnCreate) {
  if (!pClassName)
    return;
  BehaviorClassEntry entry{pfnCreate, size, {}};
  Q_strncpy(entry.behaviorName, pBehaviorName ? pBehaviorName : "", sizeof(entry.behaviorName));
  CUtlDict<BehaviorClassEntry> &dictionary = Dictionary();
  const int i = dictionary.Find(pClassName);
  if (i == CUtlDict<BehaviorClassEntry>::InvalidIndex()) {
    dictionary.Insert(pClassName, entry);
    return;
  }
  if (Q_strcmp(dictionary[i].behaviorName, entry.behaviorName) != 0)
    dictionary[i] = entry;
}

const BehaviorClassEntry *BehaviorDictionary_Find(const char *pClassName) {
  if (!pClassName)
    return nullptr;
  const int i = Dictionary().Find(pClassName);
  return i == CUtlDict<BehaviorClassEntry>::InvalidIndex() ? nullptr : &Dictionary()[i];
}

int BehaviorDictionary_Count() { return Dictionary().Count(); }
