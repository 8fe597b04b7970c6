// The engine hunk: block sizes, roll-back, commit for a map, per-name
// accounting and overflow.
#include "basis1/ccommand.h"
#include "host/hunk.h"
#include "engine/module_registrations.h"

#include <string>

namespace {

constexpr int kMB = 1024 * 1024;

class Hunk : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    Memory_Init();
  }
  void TearDown() override {
    Memory_Shutdown();
    ConVarTest::TearDown();
  }

  std::string PrintAllocations() {
    testing::internal::CaptureStdout();
    g_pCVar->FindCommand("hunk_print_allocations")->Dispatch(CCommand());
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(Hunk, BlocksAreRoundedToSixteenBytes) {
  EXPECT_EQ(Hunk_UsedSize(), 0);
  EXPECT_EQ(Hunk_CommittedSize(), 40 * kMB);
  const struct {
    int size;
    int taken;
  } cases[] = {{1, 16}, {17, 32}, {0, 16}, {16, 16}, {4096, 4096}};
  for (const auto &c : cases) {
    const int before = Hunk_UsedSize();
    auto *pBlock = static_cast<unsigned char *>(Hunk_AllocName(c.size, "test"));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock) % 16, 0u);
    EXPECT_EQ(Hunk_UsedSize() - before, c.taken) << c.size;
    for (int i = 0; i < c.size; ++i)
      ASSERT_EQ(pBlock[i], 0);
  }
}

TEST_F(Hunk, GrowsPastTheInitialCommitAndRollsBackKeepingIt) {
  Hunk_AllocName(0, "-HOST_HUNKLEVEL-");
  const int lowMark = Hunk_UsedSize();
  Hunk_AllocName(41 * kMB, "level", false);
  const int highWater = Hunk_CommittedSize();
  EXPECT_GE(highWater, lowMark + 41 * kMB);
  EXPECT_EQ(highWater % (64 * 1024), 0);

  Hunk_RollBackTo(lowMark);
  EXPECT_EQ(Hunk_UsedSize(), lowMark);
  EXPECT_EQ(Hunk_CommittedSize(), highWater);

  testing::internal::CaptureStdout();
  Hunk_PrintTotals();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Total used memory:      16\nTotal committed memory: " + std::to_string(highWater) + "\n");
}

TEST_F(Hunk, MapStartCommitsAtLeastFortyMegabytes) {
  Hunk_OnMapStart(10 * kMB);
  EXPECT_EQ(Hunk_CommittedSize(), 40 * kMB);
  Hunk_OnMapStart(44 * kMB);
  EXPECT_EQ(Hunk_CommittedSize(), 44 * kMB);
  Hunk_OnMapStart(0);
  EXPECT_EQ(Hunk_CommittedSize(), 40 * kMB);
  // Beyond the reservation nothing changes.
  Hunk_OnMapStart(100 * kMB);
  EXPECT_EQ(Hunk_CommittedSize(), 40 * kMB);
}

TEST_F(Hunk, AllocationsAreListedLargestFirstUnderTheirTotal) {
  Hunk_AllocName(100, "models");
  Hunk_AllocName(1000, "lighting");
  Hunk_AllocName(50, "models");
  Hunk_AllocName(7, nullptr);
  Hunk_AllocName(0, "-HOST_HUNKLEVEL-");
  char expected[512];
  snprintf(expected, sizeof(expected),
           "Hunk allocations:\n    %55s:%10d\n    %55s:%10d\n    %55s:%10d\n    %55s:%10d\n", "TOTAL:", 1157,
           "lighting", 1000, "models", 150, "unknown", 7);
  EXPECT_EQ(PrintAllocations(), expected);

  // Rolling back forgets the names; tracking off records nothing.
  Hunk_RollBackTo(0);
  ConVarRef("hunk_track_allocation_types").SetValue(0);
  Hunk_AllocName(64, "untracked");
  ConVarRef("hunk_track_allocation_types").SetValue(1);
  snprintf(expected, sizeof(expected), "Hunk allocations:\n    %55s:%10d\n", "TOTAL:", 0);
  EXPECT_EQ(PrintAllocations(), expected);
}

TEST_F(Hunk, DataCacheGetsTheRestOfTheBudget) {
  Hunk_AllocName(1 * kMB);
  EXPECT_EQ(Memory_DataCacheSize(size_t(256) * kMB), size_t(255) * kMB);
  EXPECT_EQ(Memory_DataCacheSize(size_t(kMB) / 2), size_t(kMB));
}

using HunkDeathTest = Hunk;

TEST_F(HunkDeathTest, OverflowIsFatal) {
  EXPECT_EXIT(Hunk_AllocName(48 * kMB + 1, "too big"), testing::ExitedWithCode(100), "");
  EXPECT_EXIT(Hunk_AllocName(-1, "negative"), testing::ExitedWithCode(100), "");
  Hunk_AllocName(47 * kMB);
  EXPECT_EXIT(Hunk_AllocName(kMB + 16), testing::ExitedWithCode(100), "");
}

} // namespace
