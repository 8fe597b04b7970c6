// The time-demo timer: its clock and the profile name that lasts one run.
#include "host/engine.h"
#include "server/sv_timedemo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

double s_flNow = 0.0;
double TestClock() { return s_flNow; }

TEST(TimeDemoTimer, TimesARunAndForgetsItsProfileName) {
  Engine_SetClock(TestClock);
  CTimeDemoTimer timer;
  s_flNow = 10.0;
  timer.m_nCounter = 5;
  timer.Start();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.m_nCounter, 0);
  s_flNow = 12.5;
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_DOUBLE_EQ(timer.GetDuration(), 2.5);
  EXPECT_STREQ(timer.GetProfileName(), "");

  // A profile name lasts one run: the next run records nothing unless named.
  timer.SetProfileName(std::string(300, 'p').c_str());
  EXPECT_EQ(std::string(timer.GetProfileName()).size(), 259u);
  timer.Start();
  timer.Stop();
  EXPECT_STREQ(timer.GetProfileName(), "");
  Engine_SetClock(nullptr);
}

} // namespace
