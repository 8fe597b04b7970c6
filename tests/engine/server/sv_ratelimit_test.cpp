// The connectionless rate limiter: per-address and global windows at the
// default limits (3 a second per address, 60 in all, over 30 seconds).
#include "engine/module_registrations.h"
#include "host/engine.h"
#include "server/sv_ratelimit.h"

#include <gtest/gtest.h>

namespace {

double s_flNow = 0.0;
double TestClock() { return s_flNow; }

class RateLimiterTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    limiter.Reset();
  }
  // Counts n requests from the address at second nNow; the number allowed.
  int Send(uint32_t ip, int nNow, int n) {
    int nAllowed = 0;
    for (int i = 0; i < n; ++i)
      nAllowed += limiter.Allow(ip, nNow) ? 1 : 0;
    return nAllowed;
  }
  CAddressRateLimiter limiter;
};

constexpr uint32_t kAddress = 0x7f000002; // 127.0.0.2

TEST_F(RateLimiterTest, AnAddressGetsNinetyRequestsInAWindow) {
  struct Case {
    const char *what;
    int firstBurst, firstAt; // requests and the second they arrive
    int secondBurst, secondAt;
    int allowedInSecond;
  };
  const Case cases[] = {
      {"the 91st at once is refused", 90, 100, 1, 100, 0},
      {"the 91st late in the window is refused", 90, 100, 1, 130, 0},
      {"past the window the count restarts", 90, 100, 90, 131, 90},
      {"spread over the window: 30 then 60 then refused", 30, 100, 61, 120, 60},
  };
  for (const Case &c : cases) {
    limiter.Reset();
    EXPECT_EQ(Send(kAddress, c.firstAt, c.firstBurst), c.firstBurst) << c.what;
    EXPECT_EQ(Send(kAddress, c.secondAt, c.secondBurst), c.allowedInSecond) << c.what;
  }
}

TEST_F(RateLimiterTest, AllAddressesTogetherGetEighteenHundred) {
  int nAllowed = 0;
  for (uint32_t i = 0; i < 1801; ++i)
    nAllowed += limiter.Allow(0x0a000000 + i, 5) ? 1 : 0;
  EXPECT_EQ(nAllowed, 1800);
  EXPECT_TRUE(limiter.Allow(0x0b000000, 36)) << "a new global window";
}

TEST_F(RateLimiterTest, ARefusedRequestDoesNotCountTowardTheGlobalRate) {
  Send(kAddress, 5, 90);
  EXPECT_EQ(Send(kAddress, 5, 5000), 0);
  // 90 of the global 1800 are used; 1710 more from other addresses pass.
  int nAllowed = 0;
  for (uint32_t i = 0; i < 1711; ++i)
    nAllowed += limiter.Allow(0x0a000000 + i, 5) ? 1 : 0;
  EXPECT_EQ(nAllowed, 1710);
}

TEST_F(RateLimiterTest, CleanUpKeepsTheAskingAddressAndRecentRecords) {
  // 1025 records: the asker's own and 1024 others, half of them old.
  Send(kAddress, 0, 1);
  for (uint32_t i = 0; i < 512; ++i)
    limiter.Allow(0x0a000000 + i, 0); // 121 s old at the clean-up
  for (uint32_t i = 0; i < 512; ++i)
    limiter.Allow(0x0b000000 + i, 1); // exactly 120 s old: kept
  ASSERT_EQ(limiter.NumRecords(), 1025);
  EXPECT_TRUE(limiter.Allow(kAddress, 121));
  // Old records go until 682 remain: 343 of the 512 old ones.
  EXPECT_EQ(limiter.NumRecords(), 682);
  EXPECT_EQ(Send(kAddress, 121, 1), 1) << "the asker's record survived with its count";
}

TEST_F(RateLimiterTest, CleanUpWalksTheRecordsOnceASecond) {
  for (uint32_t i = 0; i < 1100; ++i)
    limiter.Allow(0x0a000000 + i, 0);
  ASSERT_EQ(limiter.NumRecords(), 1100); // nothing is stale yet
  // A flood within one second: one walk, before its first packet.
  for (uint32_t i = 0; i < 500; ++i)
    limiter.Allow(0x0b000000 + i, 121);
  EXPECT_EQ(limiter.NumRecords(), 682 + 500);
  // The next second walks again and drops stale records down to 682.
  EXPECT_TRUE(limiter.Allow(0x0c000000, 122));
  EXPECT_EQ(limiter.NumRecords(), 682 + 1);
}

TEST_F(RateLimiterTest, PortsOfOneAddressShareARecordAtTheEngineClock) {
  Engine_SetClock(TestClock);
  g_AddressRateLimiter.Reset();
  netadr_t a, b;
  a.SetFromString("127.0.0.2:27005");
  b.SetFromString("127.0.0.2:27006");
  s_flNow = 1000.7;
  int nAllowed = 0;
  for (int i = 0; i < 91; ++i)
    nAllowed += SV_CheckConnectionlessRateLimit(i % 2 ? a : b) ? 1 : 0;
  EXPECT_EQ(nAllowed, 90);
  s_flNow = 1031.2; // 31 whole seconds later
  EXPECT_TRUE(SV_CheckConnectionlessRateLimit(a));
  Engine_SetClock(nullptr);
  g_AddressRateLimiter.Reset();
}

} // namespace
