// LZSS compression and decoding on packet-sized and save-sized data, with
// zlib at its fastest level as the reference in the same run. The counter
// "ratio" is compressed size / input size.
#include "basis1/lzss.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Game-state-like data: repeated records of small integers and names with
// some noise, deterministic.
Bytes Sample(size_t n) {
  static const char *kNames[] = {"player", "weapon_crowbar", "prop_physics", "func_door", "info_target"};
  std::mt19937 rng(3);
  Bytes out;
  while (out.size() < n) {
    const std::string name = kNames[rng() % 5];
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    for (int i = 0; i < 6; ++i)
      out.push_back(static_cast<unsigned char>(rng() % 8 == 0 ? rng() : i));
  }
  out.resize(n);
  return out;
}

void BM_LzssCompress(benchmark::State &state) {
  const Bytes in = Sample(state.range(0));
  Bytes out(in.size());
  CLZSS lzss;
  unsigned int size = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(lzss.CompressNoAlloc(in.data(), in.size(), out.data(), &size));
  state.SetBytesProcessed(state.iterations() * in.size());
  state.counters["ratio"] = double(size) / in.size();
}
BENCHMARK(BM_LzssCompress)->Arg(1400)->Arg(65536);

void BM_LzssUncompress(benchmark::State &state) {
  const Bytes in = Sample(state.range(0));
  Bytes packed(in.size()), out(in.size());
  unsigned int size = 0;
  CLZSS().CompressNoAlloc(in.data(), in.size(), packed.data(), &size);
  for (auto _ : state)
    benchmark::DoNotOptimize(CLZSS::SafeUncompress(packed.data(), size, out.data(), out.size()));
  state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_LzssUncompress)->Arg(1400)->Arg(65536);

// One deflate stream, reset per call, so that zlib's state set-up is not
// counted against it (LZSS keeps its tables on the stack).
void BM_ZlibCompress(benchmark::State &state) {
  const Bytes in = Sample(state.range(0));
  Bytes out(compressBound(in.size()));
  z_stream zs = {};
  deflateInit(&zs, Z_BEST_SPEED);
  for (auto _ : state) {
    deflateReset(&zs);
    zs.next_in = const_cast<unsigned char *>(in.data());
    zs.avail_in = in.size();
    zs.next_out = out.data();
    zs.avail_out = out.size();
    benchmark::DoNotOptimize(deflate(&zs, Z_FINISH));
  }
  state.SetBytesProcessed(state.iterations() * in.size());
  state.counters["ratio"] = double(zs.total_out) / in.size();
  deflateEnd(&zs);
}
BENCHMARK(BM_ZlibCompress)->Arg(1400)->Arg(65536);

void BM_ZlibUncompress(benchmark::State &state) {
  const Bytes in = Sample(state.range(0));
  Bytes packed(compressBound(in.size())), out(in.size());
  uLongf packedSize = packed.size();
  compress2(packed.data(), &packedSize, in.data(), in.size(), Z_BEST_SPEED);
  z_stream zs = {};
  inflateInit(&zs);
  for (auto _ : state) {
    inflateReset(&zs);
    zs.next_in = packed.data();
    zs.avail_in = packedSize;
    zs.next_out = out.data();
    zs.avail_out = out.size();
    benchmark::DoNotOptimize(inflate(&zs, Z_FINISH));
  }
  state.SetBytesProcessed(state.iterations() * in.size());
  inflateEnd(&zs);
}
BENCHMARK(BM_ZlibUncompress)->Arg(1400)->Arg(65536);

} // namespace
