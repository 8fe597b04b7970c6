// The temporary-entity list: singletons link themselves at construction,
// newest first.
#include "tempents/basetempentity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Constructed in this order while the test program loads.
CBaseTempEntity s_First("TestFirst");
CBaseTempEntity s_Second("TestSecond");

TEST(TempEntityList, SingletonsJoinAtTheFrontInConstructionOrder) {
  std::vector<const CBaseTempEntity *> walked;
  for (const CBaseTempEntity *p = CBaseTempEntity::GetList(); p; p = p->GetNext())
    walked.push_back(p);
  ASSERT_GE(walked.size(), 2u);
  auto at = [&](const CBaseTempEntity *p) { return std::find(walked.begin(), walked.end(), p) - walked.begin(); };
  EXPECT_LT(at(&s_Second), at(&s_First)) << "newest first";
  EXPECT_EQ(s_Second.GetNext(), &s_First);
  EXPECT_EQ(std::string(s_First.GetName()), "TestFirst");
}

} // namespace
