// Helpers shared by the fuzz targets. A failed invariant aborts with a
// message, so that libFuzzer and the replay tests both report it as a crash.
// FuzzInput takes the fuzzer's bytes apart: a target reads its choices from
// the front and hands the rest to the parser under test.
//
// Each target defines, besides LLVMFuzzerTestOneInput, FuzzMakeSeeds: its
// seed corpus, made with the project's own writers (seeds_main.cpp writes
// it to fuzz/corpus/<target>/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

[[noreturn]] inline void FuzzFail(const char *file, int line, const char *expr) {
  fprintf(stderr, "%s:%d: fuzz invariant failed: %s\n", file, line, expr);
  abort();
}

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : FuzzFail(__FILE__, __LINE__, #cond))

// True when a destination of size bytes holds a terminated text.
inline bool FuzzIsTerminated(const char *text, int size) {
  return size > 0 && memchr(text, 0, size_t(size)) != nullptr;
}

// Bytes as a caller's zero-terminated text: cut at the first 0.
inline std::string FuzzText(const uint8_t *data, size_t size) {
  const char *p = reinterpret_cast<const char *>(data);
  return size ? std::string(p, strnlen(p, size)) : std::string();
}

class FuzzInput {
public:
  FuzzInput(const uint8_t *data, size_t size) : m_pData(data), m_nSize(size) {}

  size_t Remaining() const { return m_nSize - m_nPos; }
  // The next byte, or 0 once the input is used up.
  uint8_t Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
  // The next n bytes (fewer at the end); the pointer is valid for the count.
  const uint8_t *Take(size_t n, size_t *pCount) {
    *pCount = n < Remaining() ? n : Remaining();
    const uint8_t *p = m_pData + m_nPos;
    m_nPos += *pCount;
    return p;
  }
  // Everything left, copied into a block of exactly that size so that the
  // address sanitizer sees a read one byte beyond it.
  std::vector<uint8_t> Rest() {
    std::vector<uint8_t> rest(m_pData + m_nPos, m_pData + m_nSize);
    m_nPos = m_nSize;
    return rest;
  }

private:
  const uint8_t *m_pData;
  size_t m_nSize;
  size_t m_nPos = 0;
};

// The shape of the targets that run a small program of reads: a count byte,
// that many two-byte steps (an operation and its parameter), then the data.
struct FuzzStep {
  uint8_t op;
  uint8_t param;
};

inline std::vector<FuzzStep> FuzzTakeSteps(FuzzInput &in) {
  std::vector<FuzzStep> steps(in.Byte());
  for (FuzzStep &s : steps) {
    s.op = in.Byte();
    s.param = in.Byte();
  }
  return steps;
}

// One seed input; written as the file "seed-<name>".
struct FuzzSeed {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<FuzzSeed> FuzzMakeSeeds();

inline std::vector<uint8_t> FuzzBytes(const std::string &text) { return {text.begin(), text.end()}; }
