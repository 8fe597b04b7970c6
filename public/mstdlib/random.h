// mstdlib's random numbers: uniform streams that anyone may own and seed, a
// Gaussian stream drawing from a uniform one, and the process-wide functions
// (RandomInt, RandomFloat, ...) that draw from one shared stream. A stream
// gives the same numbers for the same seed on every run and machine. All
// streams may be shared between threads.
#pragma once

#include "basis0/threadtools.h"
#include "mstdlib/mstdlib.h"

class IUniformRandomStream {
public:
  virtual ~IUniformRandomStream() = default;
  virtual void SetSeed(int iSeed) = 0;
  // Uniform in [flMinVal, flMaxVal].
  virtual float RandomFloat(float flMinVal = 0.0f, float flMaxVal = 1.0f) = 0;
  // Uniform in [iMinVal, iMaxVal], both ends included; bounds given the wrong
  // way round are swapped.
  virtual int RandomInt(int iMinVal, int iMaxVal) = 0;
  // A uniform u in [0, 1) raised to flExponent, scaled to the range: an
  // exponent above 1 favours the low end.
  virtual float RandomFloatExp(float flMinVal = 0.0f, float flMaxVal = 1.0f, float flExponent = 1.0f) = 0;
};

// The minimal standard multiplicative generator (16807 modulo 2^31 - 1) with
// a 32-entry shuffle table that breaks up its low-order serial correlation.
class MSTDLIB_API CUniformRandomStream : public IUniformRandomStream {
public:
  CUniformRandomStream();
  void SetSeed(int iSeed) override;
  float RandomFloat(float flMinVal = 0.0f, float flMaxVal = 1.0f) override;
  int RandomInt(int iMinVal, int iMaxVal) override;
  float RandomFloatExp(float flMinVal = 0.0f, float flMaxVal = 1.0f, float flExponent = 1.0f) override;

private:
  static constexpr int kTableSize = 32;
  // The next number, 1 to 2^31 - 2; the caller holds the lock.
  int GenerateRandomNumber();
  float UnitFloat(); // in (0, 1)

  int m_idum = 0;
  int m_iy = 0;
  int m_iv[kTableSize] = {};
  CThreadFastMutex m_mutex;
};

// Normally distributed numbers by the polar method, two per pair of uniform
// draws (the second is kept for the next call).
class MSTDLIB_API CGaussianRandomStream {
public:
  // Null draws from the process-wide stream.
  explicit CGaussianRandomStream(IUniformRandomStream *pUniformStream = nullptr);
  void AttachToStream(IUniformRandomStream *pUniformStream = nullptr);
  float RandomFloat(float flMean = 0.0f, float flStdDev = 1.0f);

private:
  IUniformRandomStream *m_pUniformStream;
  bool m_bHaveValue = false;
  float m_flRandomValue = 0.0f;
  CThreadFastMutex m_mutex;
};

// The process-wide stream, seeded with 0 until RandomSeed.
MSTDLIB_API void RandomSeed(int iSeed);
MSTDLIB_API float RandomFloat(float flMinVal = 0.0f, float flMaxVal = 1.0f);
MSTDLIB_API float RandomFloatExp(float flMinVal = 0.0f, float flMaxVal = 1.0f, float flExponent = 1.0f);
MSTDLIB_API int RandomInt(int iMinVal, int iMaxVal);
MSTDLIB_API float RandomGaussianFloat(float flMean = 0.0f, float flStdDev = 1.0f);
// Makes the process-wide functions draw from this stream; null goes back to
// mstdlib's own. The stream must outlive its installation.
MSTDLIB_API void InstallUniformRandomStream(IUniformRandomStream *pStream);
