// The string-keyed dictionary: name copies, case rules and ownership.
#include "basis1/utldict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UtlDictTest, CaseRuleIsChosenAtConstruction) {
  CUtlDict<int> caseless;
  CUtlDict<int> exact(false);
  caseless.Insert("KEY", 1);
  exact.Insert("KEY", 1);
  EXPECT_NE(caseless.Find("Key"), caseless.InvalidIndex());
  EXPECT_EQ(exact.Find("Key"), exact.InvalidIndex());
  EXPECT_NE(exact.Find("KEY"), exact.InvalidIndex());
}

TEST(UtlDictTest, NamesAreCopiedAndIteratedInOrder) {
  CUtlDict<int> dict;
  char name[16] = "beta";
  int beta = dict.Insert(name, 2);
  name[0] = 'X'; // the dictionary holds its own copy
  dict.Insert("Alpha", 1);
  dict.Insert("gamma", 3);
  dict.Insert(nullptr, 0); // stored as null, ordered as the empty name
  EXPECT_STREQ(dict.GetElementName(beta), "beta");
  EXPECT_EQ(dict[dict.Find("BETA")], 2);

  std::vector<std::string> names;
  for (int i = dict.First(); i != dict.InvalidIndex(); i = dict.Next(i)) {
    const char *n = dict.GetElementName(i);
    names.push_back(n ? n : "(null)");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"(null)", "Alpha", "beta", "gamma"}));

  EXPECT_TRUE(dict.Remove("ALPHA"));
  EXPECT_FALSE(dict.Remove("alpha"));
  EXPECT_FALSE(dict.HasElement("Alpha"));
  EXPECT_EQ(dict.Count(), 3);

  // Leak checking under ASan covers the names freed here and by Purge.
  dict.RemoveAll();
  EXPECT_EQ(dict.Count(), 0);
  dict.Insert("delta", 4);
  EXPECT_EQ(dict.Count(), 1);
}

TEST(UtlDictTest, SixteenBitIndexAndPointerValues) {
  CUtlDict<int *, uint16> dict;
  dict.Insert("one", new int(1));
  dict.Insert("two", new int(2));
  EXPECT_EQ(*dict[dict.Find("TWO")], 2);
  dict.PurgeAndDeleteElements();
  EXPECT_EQ(dict.Count(), 0);
}

constinit CUtlDict<int> g_constInitDict;

TEST(UtlDictTest, ConstantInitialised) { EXPECT_EQ(g_constInitDict.Count(), 0); }

} // namespace
