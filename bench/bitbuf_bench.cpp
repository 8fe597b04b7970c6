// Bit-stream throughput: packing and unpacking mixed-width fields, the
// coordinate encoding, and raw runs against memcpy as the floor.
#include "basis1/bitbuf.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kBufferBytes = 4096;

// Field widths and values typical of entity deltas: flags, small indexes,
// and an occasional full word.
struct Fields {
  std::vector<int> widths;
  std::vector<uint32> values;
  Fields() {
    std::mt19937 rng(1);
    const int kWidths[] = {1, 1, 1, 3, 5, 7, 8, 11, 12, 16, 20, 32};
    int total = 0;
    while (total + 32 <= kBufferBytes * 8) {
      const int n = kWidths[rng() % std::size(kWidths)];
      widths.push_back(n);
      values.push_back(rng() & uint32((uint64(1) << n) - 1));
      total += n;
    }
  }
};
const Fields g_fields;

void BM_WriteUBitLong(benchmark::State &state) {
  std::vector<unsigned char> buf(kBufferBytes);
  for (auto _ : state) {
    bf_write w(buf.data(), kBufferBytes);
    for (size_t i = 0; i < g_fields.widths.size(); ++i)
      w.WriteUBitLong(g_fields.values[i], g_fields.widths[i]);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(state.iterations() * kBufferBytes);
}
BENCHMARK(BM_WriteUBitLong);

void BM_ReadUBitLong(benchmark::State &state) {
  std::vector<unsigned char> buf(kBufferBytes);
  bf_write w(buf.data(), kBufferBytes);
  for (size_t i = 0; i < g_fields.widths.size(); ++i)
    w.WriteUBitLong(g_fields.values[i], g_fields.widths[i]);
  for (auto _ : state) {
    bf_read r(buf.data(), kBufferBytes);
    uint32 sum = 0;
    for (int n : g_fields.widths)
      sum += r.ReadUBitLong(n);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kBufferBytes);
}
BENCHMARK(BM_ReadUBitLong);

void BM_BitCoordRoundTrip(benchmark::State &state) {
  std::vector<float> coords(512);
  std::mt19937 rng(2);
  for (float &f : coords)
    f = std::uniform_real_distribution<float>(-16000.0f, 16000.0f)(rng);
  std::vector<unsigned char> buf(kBufferBytes);
  for (auto _ : state) {
    bf_write w(buf.data(), kBufferBytes);
    for (float f : coords)
      w.WriteBitCoord(f);
    bf_read r(buf.data(), w.GetNumBytesWritten());
    float sum = 0;
    for (size_t i = 0; i < coords.size(); ++i)
      sum += r.ReadBitCoord();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * coords.size());
}
BENCHMARK(BM_BitCoordRoundTrip);

// Raw runs at a byte boundary (arg 0) and off it (arg 3); memcpy is the floor.
void BM_WriteBits(benchmark::State &state) {
  const int startBit = static_cast<int>(state.range(0));
  std::vector<unsigned char> src(kBufferBytes - 8, 0x5A), buf(kBufferBytes);
  for (auto _ : state) {
    bf_write w(buf.data(), kBufferBytes);
    w.WriteUBitLong(0, startBit + 1);
    w.WriteBits(src.data(), static_cast<int>(src.size()) * 8);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_WriteBits)->Arg(7)->Arg(3);

void BM_ReadBits(benchmark::State &state) {
  std::vector<unsigned char> buf(kBufferBytes, 0xA5), out(kBufferBytes);
  for (auto _ : state) {
    bf_read r(buf.data(), kBufferBytes);
    r.ReadOneBit();
    r.ReadBits(out.data(), (kBufferBytes - 8) * 8);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * (kBufferBytes - 8));
}
BENCHMARK(BM_ReadBits);

void BM_Memcpy(benchmark::State &state) {
  std::vector<unsigned char> src(kBufferBytes - 8, 0x5A), buf(kBufferBytes);
  for (auto _ : state) {
    memcpy(buf.data() + 1, src.data(), src.size());
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_Memcpy);

} // namespace
