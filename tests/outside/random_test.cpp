// Random streams: reproducible from a seed, inside their ranges, evenly
// spread; the process-wide functions follow the installed stream.
#include "mstdlib/random.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> Draws(IUniformRandomStream &stream, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i)
    out.push_back(stream.RandomInt(0, 1000000));
  return out;
}

TEST(UniformRandomStream, SameSeedSameNumbers) {
  CUniformRandomStream a, b;
  a.SetSeed(1234);
  b.SetSeed(1234);
  std::vector<int> first = Draws(a, 100);
  EXPECT_EQ(first, Draws(b, 100));
  a.SetSeed(1234);
  EXPECT_EQ(Draws(a, 100), first); // reseeding restarts the stream
  b.SetSeed(4321);
  EXPECT_NE(Draws(b, 100), first);
  // A fresh stream starts as seed 0 does.
  CUniformRandomStream fresh, zero;
  zero.SetSeed(0);
  EXPECT_EQ(Draws(fresh, 20), Draws(zero, 20));
  // Extreme seeds are fine.
  for (int seed : {INT_MIN, INT_MAX, -1}) {
    a.SetSeed(seed);
    EXPECT_EQ(Draws(a, 10).size(), 10u);
  }
}

TEST(UniformRandomStream, IntegersStayInTheirRangeTable) {
  struct Case {
    int lo, hi;
  };
  const Case cases[] = {{5, 5}, {-3, 3}, {0, 1}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}, {10, -10}};
  CUniformRandomStream stream;
  stream.SetSeed(7);
  for (const Case &c : cases) {
    int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
      int v = stream.RandomInt(c.lo, c.hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      sawLo |= v == lo;
      sawHi |= v == hi;
    }
    if (int64_t(hi) - lo < 100) {
      EXPECT_TRUE(sawLo && sawHi) << c.lo << ".." << c.hi; // both ends are reachable
    }
  }
}

TEST(UniformRandomStream, IntegersAreEvenlySpread) {
  CUniformRandomStream stream;
  stream.SetSeed(99);
  constexpr int kBins = 10, kDraws = 100000;
  int bins[kBins] = {};
  for (int i = 0; i < kDraws; ++i)
    ++bins[stream.RandomInt(0, kBins - 1)];
  for (int b = 0; b < kBins; ++b)
    EXPECT_NEAR(bins[b], kDraws / kBins, kDraws / kBins / 20) << b;
}

TEST(UniformRandomStream, FloatsInRangeAndExponentSkews) {
  CUniformRandomStream stream;
  stream.SetSeed(3);
  double sum = 0, sumExp = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    float f = stream.RandomFloat(-2.0f, 6.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 6.0f);
    sum += f;
    float e = stream.RandomFloatExp(0.0f, 1.0f, 2.0f);
    ASSERT_GE(e, 0.0f);
    ASSERT_LT(e, 1.0f);
    sumExp += e;
  }
  EXPECT_NEAR(sum / kDraws, 2.0, 0.1);
  EXPECT_NEAR(sumExp / kDraws, 1.0 / 3.0, 0.02); // the mean of u squared
}

TEST(GaussianRandomStream, MeanAndSpreadFromAnAttachedStream) {
  CUniformRandomStream uniform;
  uniform.SetSeed(11);
  CGaussianRandomStream gauss(&uniform);
  constexpr int kDraws = 20000;
  double sum = 0, sumSq = 0;
  std::vector<float> firstRun;
  for (int i = 0; i < kDraws; ++i) {
    float g = gauss.RandomFloat(5.0f, 2.0f);
    if (i < 50)
      firstRun.push_back(g);
    sum += g;
    sumSq += double(g) * g;
  }
  double mean = sum / kDraws;
  EXPECT_NEAR(mean, 5.0, 0.05);
  EXPECT_NEAR(std::sqrt(sumSq / kDraws - mean * mean), 2.0, 0.05);

  // Reattaching drops the kept value, so the run repeats from the seed.
  uniform.SetSeed(11);
  gauss.AttachToStream(&uniform);
  for (float expected : firstRun)
    EXPECT_EQ(gauss.RandomFloat(5.0f, 2.0f), expected);
}

// Counts the calls that reach it, drawing from a stream of its own.
class CCountingStream : public IUniformRandomStream {
public:
  void SetSeed(int iSeed) override { m_inner.SetSeed(iSeed); }
  float RandomFloat(float lo, float hi) override {
    ++m_calls;
    return m_inner.RandomFloat(lo, hi);
  }
  int RandomInt(int lo, int hi) override {
    ++m_calls;
    return m_inner.RandomInt(lo, hi);
  }
  float RandomFloatExp(float lo, float hi, float e) override {
    ++m_calls;
    return m_inner.RandomFloatExp(lo, hi, e);
  }
  int m_calls = 0;

private:
  CUniformRandomStream m_inner;
};

TEST(GlobalRandom, ReproducibleAndFollowsTheInstalledStream) {
  RandomSeed(2024);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i)
    first.push_back(RandomInt(0, 32767));
  RandomSeed(2024);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(RandomInt(0, 32767), first[i]);

  CCountingStream counting;
  InstallUniformRandomStream(&counting);
  RandomSeed(2024);
  EXPECT_EQ(RandomInt(0, 32767), first[0]);
  RandomFloat();
  RandomFloatExp(0.0f, 1.0f, 3.0f);
  RandomGaussianFloat();
  InstallUniformRandomStream(nullptr);
  EXPECT_GE(counting.m_calls, 5); // the Gaussian draws at least two
}

} // namespace
