// LZSS compression and decoding against zlib at its fastest level on the
// same bytes: a packet-sized game-state record, 64 KiB of the engine's own
// header text, and 64 KiB of random bytes over {a, b} (long candidate lists:
// the compressor's worst case). The counter "ratio" is compressed size /
// input size.
#include "basis1/lzss.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Game-state-like data: repeated records of small integers and names with
// some noise, deterministic.
Bytes GameState(size_t n) {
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

// The project's public headers, in name order, cut to n bytes.
Bytes HeaderText(size_t n) {
  std::vector<std::filesystem::path> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(QUARN_SOURCE_DIR "/public"))
    if (entry.path().extension() == ".h")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  Bytes out;
  for (const auto &path : files) {
    std::ifstream in(path, std::ios::binary);
    out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (out.size() >= n)
      break;
  }
  out.resize(n);
  return out;
}

Bytes TwoLetters(size_t n) {
  std::mt19937 rng(4);
  Bytes out(n);
  for (auto &b : out)
    b = "ab"[rng() & 1];
  return out;
}

enum Input { kGameState, kHeaderText, kTwoLetters };

Bytes Sample(benchmark::State &state) {
  const size_t n = state.range(1);
  switch (state.range(0)) {
  case kGameState:
    return GameState(n);
  case kHeaderText:
    return HeaderText(n);
  default:
    return TwoLetters(n);
  }
}

void Inputs(benchmark::internal::Benchmark *b) {
  b->ArgNames({"input", "bytes"});
  b->Args({kGameState, 1400})->Args({kHeaderText, 65536})->Args({kTwoLetters, 65536});
}

void LzssCompress(benchmark::State &state) {
  const Bytes in = Sample(state);
  Bytes out(in.size());
  CLZSS lzss;
  unsigned int size = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(lzss.CompressNoAlloc(in.data(), in.size(), out.data(), &size));
  state.SetBytesProcessed(state.iterations() * in.size());
  state.counters["ratio"] = double(size) / in.size();
}
BENCHMARK(LzssCompress)->Name("lzss_compress/project")->Apply(Inputs);

// One deflate stream, reset per call, so that zlib's state set-up is not
// counted against it (LZSS keeps its tables on the stack).
void DeflateCompress(benchmark::State &state) {
  const Bytes in = Sample(state);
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
BENCHMARK(DeflateCompress)->Name("lzss_compress/reference")->Apply(Inputs);

void LzssUncompress(benchmark::State &state) {
  const Bytes in = Sample(state);
  Bytes packed(in.size()), out(in.size());
  unsigned int size = 0;
  if (!CLZSS().CompressNoAlloc(in.data(), in.size(), packed.data(), &size))
    state.SkipWithError("does not compress");
  for (auto _ : state)
    benchmark::DoNotOptimize(CLZSS::SafeUncompress(packed.data(), size, out.data(), out.size()));
  state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(LzssUncompress)->Name("lzss_uncompress/project")->Apply(Inputs);

void Inflate(benchmark::State &state) {
  const Bytes in = Sample(state);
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
}
BENCHMARK(Inflate)->Name("lzss_uncompress/reference")->Apply(Inputs);

} // namespace
