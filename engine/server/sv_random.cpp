// The engine's random numbers: seeded from the clock, or fixed when a run
// must repeat exactly (-random_invariant).
#include "sv_random.h"

#include "basis0/platform.h"
#include "basis1/interface.h"
#include "mstdlib/random.h"

namespace {

// Forwards to the process-wide generator so every user of the engine
// stream draws from the one sequence.
class CEngineUniformRandomStream final : public IUniformRandomStream {
public:
  void SetSeed(int) override {}
  float RandomFloat(float flMinVal, float flMaxVal) override { return ::RandomFloat(flMinVal, flMaxVal); }
  int RandomInt(int iMinVal, int iMaxVal) override { return ::RandomInt(iMinVal, iMaxVal); }
  float RandomFloatExp(float flMinVal, float flMaxVal, float flExponent) override {
    return ::RandomFloatExp(flMinVal, flMaxVal, flExponent);
  }
};

CEngineUniformRandomStream s_EngineRandomStream;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CEngineUniformRandomStream, IUniformRandomStream, "VEngineRandom001",
                                  s_EngineRandomStream);

int SV_RandomSeedFor(bool bInvariant, double flNow) {
  if (bInvariant)
    return 0;
  // A clock that starts near zero gives seeds well away from the fixed 0.
  constexpr int kNearZeroOffset = 22222;
  const int t = static_cast<int>(flNow);
  if (t < -1000)
    return t;
  if (t < 1000)
    return -t - kNearZeroOffset;
  return -t;
}

void SV_SeedRandom(bool bInvariant) { RandomSeed(SV_RandomSeedFor(bInvariant, Plat_FloatTime())); }

int SV_RandomInt() { return RandomInt(0, 32767); }
