// The memory budget of the engine hunk and data cache.
#include "host/sys.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t MB = uint64_t(1) << 20;

struct BudgetCase {
  const char *m_pName;
  uint64_t m_nPhysical;
  bool m_bMinMemory;
  int m_nMinMB, m_nMaxMB, m_nMaxDedicatedMB;
  int64_t m_nExpected; // bytes, -1 for too little memory
};

TEST(SysInitMemory, BudgetTable) {
  const BudgetCase kCases[] = {
      {"2 GB, defaults", 2048 * MB, false, 48, 256, 64, int64_t(256 * MB)},
      {"600 MB: a quarter", 600 * MB, false, 48, 256, 64, int64_t(150 * MB)},
      {"exactly 512 MB: the small-machine cap", 512 * MB, false, 48, 256, 64, int64_t(64 * MB)},
      {"256 MB", 256 * MB, false, 48, 256, 64, int64_t(64 * MB)},
      {"exactly 4 GB: the largest max", 4096 * MB, false, 48, 256, 64, int64_t(256 * MB)},
      {"64 GB does not wrap", 65536 * MB, false, 48, 256, 64, int64_t(256 * MB)},
      {"64 GB, high max: a quarter of 4 GB", 65536 * MB, false, 48, 4096, 64, int64_t(0xFFFFFFFFull / 4)},
      {"-minmemory", 2048 * MB, true, 48, 256, 64, int64_t(48 * MB)},
      {"minimum raises", 200 * MB, false, 100, 256, 64, int64_t(100 * MB)},
      {"max below min: min wins", 2048 * MB, false, 300, 100, 64, int64_t(300 * MB)},
      {"unknown memory: the larger limit", 0, false, 48, 256, 64, int64_t(64 * MB)},
      {"exactly 128 MB", 128 * MB, false, 16, 256, 64, int64_t(32 * MB)},
      {"below 128 MB", 128 * MB - 1, false, 48, 256, 64, -1},
  };
  for (const BudgetCase &c : kCases) {
    EXPECT_EQ(
        Sys_ComputeMemoryBudget(c.m_nPhysical, c.m_bMinMemory, c.m_nMinMB, c.m_nMaxMB, c.m_nMaxDedicatedMB),
        c.m_nExpected)
        << c.m_pName;
  }
}

TEST(SysInitMemory, ThisMachineGetsABudgetWithinTheLimits) {
  Sys_InitMemory();
  EXPECT_GE(Sys_GetMemoryBudget(), int64_t(48 * MB));
  EXPECT_LE(Sys_GetMemoryBudget(), int64_t(256 * MB));
  Sys_ShutdownMemory();
  EXPECT_EQ(Sys_GetMemoryBudget(), 0);
}

} // namespace
