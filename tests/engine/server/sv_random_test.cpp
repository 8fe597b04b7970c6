// The engine's random stream as the game libraries reach it by name: it
// draws from the one process-wide generator and cannot be reseeded.
#include "basis1/interface.h"
#include "mstdlib/random.h"

#include <gtest/gtest.h>

namespace {

IUniformRandomStream *EngineStream() {
  return static_cast<IUniformRandomStream *>(CreateInterfaceInternal("VEngineRandom001", nullptr));
}

TEST(EngineRandomStream, DrawsTheSharedSequenceAndIgnoresSeeds) {
  IUniformRandomStream *pStream = EngineStream();
  ASSERT_NE(pStream, nullptr);

  RandomSeed(7);
  const int first = RandomInt(0, 1000000);
  const float second = RandomFloat(-3.0f, 5.0f);
  const float third = RandomFloatExp(1.0f, 2.0f, 3.0f);

  RandomSeed(7);
  pStream->SetSeed(12345);
  EXPECT_EQ(pStream->RandomInt(0, 1000000), first);
  EXPECT_EQ(pStream->RandomFloat(-3.0f, 5.0f), second);
  EXPECT_EQ(pStream->RandomFloatExp(1.0f, 2.0f, 3.0f), third);
}

} // namespace
