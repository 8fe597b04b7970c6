// The AI behaviour dictionary: entries by class name; a second registration
// replaces the entry only when its behaviour name differs.
#include "behaviors/behaviordictionary.h"

#include <gtest/gtest.h>
#include <string>

namespace {

CAI_BehaviorBase *CreateA() { return nullptr; }
CAI_BehaviorBase *CreateB() { return nullptr; }

TEST(BehaviorDictionary, RegistersByClassNameAndReplacesOnlyForAnotherBehaviourName) {
  const int before = BehaviorDictionary_Count();
  BehaviorDictionary_Register("behavior_test", "CTestBehavior", 64, CreateA);
  BehaviorDictionary_Register("behavior_test", "CTestBehavior", 96, CreateB);
  const BehaviorClassEntry *pEntry = BehaviorDictionary_Find("CTestBehavior");
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->pfnCreate, CreateA) << "the same behaviour name changes nothing";
  EXPECT_EQ(pEntry->size, 64u);

  BehaviorDictionary_Register("behavior_other", "CTestBehavior", 96, CreateB);
  pEntry = BehaviorDictionary_Find("CTestBehavior");
  EXPECT_EQ(pEntry->pfnCreate, CreateB);
  EXPECT_EQ(pEntry->size, 96u);
  EXPECT_STREQ(pEntry->behaviorName, "behavior_other");
  EXPECT_EQ(BehaviorDictionary_Count(), before + 1);

  EXPECT_EQ(BehaviorDictionary_Find("ctestbehavior"), nullptr) << "class names keep their case";
  EXPECT_EQ(BehaviorDictionary_Find(nullptr), nullptr);
  BehaviorDictionary_Register("x", nullptr, 1, CreateA);
  EXPECT_EQ(BehaviorDictionary_Count(), before + 1);

  const std::string longName(60, 'n');
  BehaviorDictionary_Register(longName.c_str(), "CLongNamedBehavior", 8, CreateA);
  EXPECT_EQ(std::string(BehaviorDictionary_Find("CLongNamedBehavior")->behaviorName), longName.substr(0, 39));
}

} // namespace
