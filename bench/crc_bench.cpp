// CRC-32 of a map-file-sized buffer and of a packet, against zlib's crc32.
#include "basis1/checksum_crc.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

std::vector<unsigned char> Data(size_t n) {
  std::vector<unsigned char> data(n);
  std::mt19937 rng(5);
  for (auto &b : data)
    b = static_cast<unsigned char>(rng());
  return data;
}

void Crc32Project(benchmark::State &state) {
  const auto data = Data(state.range(0));
  for (auto _ : state) {
    CRC32_t crc;
    CRC32_Init(&crc);
    CRC32_ProcessBuffer(&crc, data.data(), int(data.size()));
    benchmark::DoNotOptimize(CRC32_Final(crc));
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(Crc32Project)->Name("crc32/project")->Arg(1400)->Arg(1 << 20);

void Crc32Reference(benchmark::State &state) {
  const auto data = Data(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size())));
  state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(Crc32Reference)->Name("crc32/reference")->Arg(1400)->Arg(1 << 20);

} // namespace
