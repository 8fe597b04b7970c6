// Random number streams. The generator is the minimal standard one (Park and
// Miller) with Bays and Durham's shuffle table, computed with Schrage's
// factorisation so that nothing overflows 32 bits.
#include "mstdlib/random.h"

#include "basis0/dbg.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace {

constexpr int IA = 16807;
constexpr int IM = 2147483647; // 2^31 - 1, prime
constexpr int IQ = IM / IA;    // 127773
constexpr int IR = IM % IA;    // 2836
constexpr int NDIV = 1 + (IM - 1) / 32;
constexpr float AM = 1.0f / float(IM);
// The largest float below 1, so that a draw never reaches the top.
constexpr float RNMX = 1.0f - 1.2e-7f;
// GenerateRandomNumber gives 1 .. IM - 1: this many values.
constexpr uint64 kRange = uint64(IM) - 1;

} // namespace

CUniformRandomStream::CUniformRandomStream() { SetSeed(0); }

void CUniformRandomStream::SetSeed(int iSeed) {
  CAutoLockT<CThreadFastMutex> lock(m_mutex);
  // A non-positive state asks the next draw to refill the table; the sign
  // is only a marker, so both signs of a seed give the same stream.
  m_idum = iSeed < 0 ? iSeed : -iSeed;
  m_iy = 0;
}

int CUniformRandomStream::GenerateRandomNumber() {
  static_assert(int64(NDIV) * kTableSize > IM - 1, "every draw selects a table entry");
  auto step = [](int idum) {
    int k = idum / IQ;
    idum = IA * (idum - k * IQ) - IR * k;
    return idum < 0 ? idum + IM : idum;
  };
  if (m_idum <= 0 || !m_iy) {
    // -INT_MIN does not exist; any seed maps into 1 .. IM - 1.
    int64 seed = -int64(m_idum);
    m_idum = int(seed % IM);
    if (m_idum < 1)
      m_idum = 1;
    for (int j = kTableSize + 7; j >= 0; --j) {
      m_idum = step(m_idum);
      if (j < kTableSize)
        m_iv[j] = m_idum;
    }
    m_iy = m_iv[0];
  }
  m_idum = step(m_idum);
  int j = m_iy / NDIV;
  Assert(j >= 0 && j < kTableSize);
  m_iy = m_iv[j];
  m_iv[j] = m_idum;
  return m_iy;
}

float CUniformRandomStream::UnitFloat() {
  float fl = AM * float(GenerateRandomNumber());
  return fl > RNMX ? RNMX : fl;
}

float CUniformRandomStream::RandomFloat(float flMinVal, float flMaxVal) {
  CAutoLockT<CThreadFastMutex> lock(m_mutex);
  return UnitFloat() * (flMaxVal - flMinVal) + flMinVal;
}

float CUniformRandomStream::RandomFloatExp(float flMinVal, float flMaxVal, float flExponent) {
  CAutoLockT<CThreadFastMutex> lock(m_mutex);
  float fl = UnitFloat();
  if (flExponent != 1.0f)
    fl = powf(fl, flExponent);
  return fl * (flMaxVal - flMinVal) + flMinVal;
}

int CUniformRandomStream::RandomInt(int iMinVal, int iMaxVal) {
  if (iMaxVal < iMinVal)
    std::swap(iMinVal, iMaxVal);
  uint64 span = uint64(int64(iMaxVal) - int64(iMinVal)) + 1;
  if (span == 1)
    return iMinVal;
  CAutoLockT<CThreadFastMutex> lock(m_mutex);
  // Draws above the largest multiple of the span are thrown back, so every
  // value is equally likely. A span wider than one draw takes two.
  uint64 range = span <= kRange ? kRange : kRange * kRange;
  uint64 limit = range - range % span;
  uint64 draw;
  do {
    draw = uint64(GenerateRandomNumber() - 1);
    if (span > kRange)
      draw = draw * kRange + uint64(GenerateRandomNumber() - 1);
  } while (draw >= limit);
  return int(int64(iMinVal) + int64(draw % span));
}

CGaussianRandomStream::CGaussianRandomStream(IUniformRandomStream *pUniformStream) {
  AttachToStream(pUniformStream);
}

void CGaussianRandomStream::AttachToStream(IUniformRandomStream *pUniformStream) {
  CAutoLockT<CThreadFastMutex> lock(m_mutex);
  m_pUniformStream = pUniformStream;
  m_bHaveValue = false;
}

float CGaussianRandomStream::RandomFloat(float flMean, float flStdDev) {
  CAutoLockT<CThreadFastMutex> lock(m_mutex);
  if (m_bHaveValue) {
    m_bHaveValue = false;
    return flStdDev * m_flRandomValue + flMean;
  }
  // A point uniform in the unit disc (not its centre) gives two normals.
  float v1, v2, rsq;
  do {
    v1 = m_pUniformStream ? m_pUniformStream->RandomFloat(-1.0f, 1.0f) : ::RandomFloat(-1.0f, 1.0f);
    v2 = m_pUniformStream ? m_pUniformStream->RandomFloat(-1.0f, 1.0f) : ::RandomFloat(-1.0f, 1.0f);
    rsq = v1 * v1 + v2 * v2;
  } while (rsq >= 1.0f || rsq == 0.0f);
  float fac = sqrtf(-2.0f * logf(rsq) / rsq);
  m_flRandomValue = v2 * fac;
  m_bHaveValue = true;
  return flStdDev * (v1 * fac) + flMean;
}

namespace {

// Built before any module runs and never destroyed, so random numbers work
// in other modules' static constructors and destructors.
union DefaultStream {
  DefaultStream() : stream() {}
  ~DefaultStream() {}
  CUniformRandomStream stream;
} s_default;

union DefaultGaussian {
  DefaultGaussian() : stream() {}
  ~DefaultGaussian() {}
  CGaussianRandomStream stream;
} s_gaussian;

std::atomic<IUniformRandomStream *> s_installed{nullptr};

IUniformRandomStream &Stream() {
  IUniformRandomStream *installed = s_installed.load();
  return installed ? *installed : s_default.stream;
}

} // namespace

void InstallUniformRandomStream(IUniformRandomStream *pStream) { s_installed.store(pStream); }

void RandomSeed(int iSeed) { Stream().SetSeed(iSeed); }
float RandomFloat(float flMinVal, float flMaxVal) { return Stream().RandomFloat(flMinVal, flMaxVal); }
float RandomFloatExp(float flMinVal, float flMaxVal, float flExponent) {
  return Stream().RandomFloatExp(flMinVal, flMaxVal, flExponent);
}
int RandomInt(int iMinVal, int iMaxVal) { return Stream().RandomInt(iMinVal, iMaxVal); }
float RandomGaussianFloat(float flMean, float flStdDev) {
  return s_gaussian.stream.RandomFloat(flMean, flStdDev);
}
