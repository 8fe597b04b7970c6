#include "host/buildnum.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildNumber, FromDateText) {
  const struct {
    const char *m_pDate;
    int m_nBuild;
  } kCases[] = {
      {"May  9 2012", 4932}, {"may  9 2012", 4932},                        // month names compare without case
      {"May 10 2012", 4933}, {"Jan  1 2012", 4803}, {"Mar  1 2012", 4863}, // leap year: February had 29 days
      {"Mar  1 2011", 4497}, {"Dec 31 2012", 5168}, // an unknown month counts as December
  };
  for (const auto &c : kCases)
    EXPECT_EQ(ComputeBuildNumber(c.m_pDate), c.m_nBuild) << c.m_pDate;
  EXPECT_EQ(GetBuildNumber(), 4932);
}

TEST(BuildNumber, ShortOrHugeTextStaysDefined) {
  for (const char *pDate :
       {"", "M", "May", "May 99999999999999 99999999999999", static_cast<const char *>(nullptr)})
    (void)ComputeBuildNumber(pDate);
}

} // namespace
