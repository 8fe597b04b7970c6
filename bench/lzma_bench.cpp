// Decoding the engine's LZMA container against liblzma on the same stream:
// 1 MiB of table-like text, encoded once by liblzma (the .lzma form, whose
// properties and stream the container wraps unchanged).
#include "basis1/lzmadecoder.h"

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Text(size_t n) {
  static const char *kWords[] = {"models/props/", "crate", "barrel", "_01", ".mdl", "sound/ambient/", "wind",
                                 ".wav", "materials/", "brick", "concrete", ".vmt", "\n"};
  std::mt19937 rng(7);
  Bytes out;
  while (out.size() < n) {
    const char *w = kWords[rng() % std::size(kWords)];
    out.insert(out.end(), w, w + strlen(w));
    if (rng() % 4 == 0)
      out.push_back(static_cast<unsigned char>('0' + rng() % 10));
  }
  out.resize(n);
  return out;
}

struct Encoded {
  Bytes plain;
  Bytes alone;     // liblzma's .lzma form: 5 property bytes, 8 size bytes, stream
  Bytes container; // the engine's: "LZMA", sizes, the same properties and stream
};

Encoded Encode(size_t n) {
  Encoded e;
  e.plain = Text(n);
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&strm, &options) != LZMA_OK)
    abort();
  e.alone.resize(n + n / 2 + 1024);
  strm.next_in = e.plain.data();
  strm.avail_in = e.plain.size();
  strm.next_out = e.alone.data();
  strm.avail_out = e.alone.size();
  if (lzma_code(&strm, LZMA_FINISH) != LZMA_STREAM_END)
    abort();
  e.alone.resize(strm.total_out);
  lzma_end(&strm);

  const uint32_t plainSize = uint32_t(n), streamSize = uint32_t(e.alone.size() - 13);
  e.container.assign({'L', 'Z', 'M', 'A'});
  for (uint32_t v : {plainSize, streamSize})
    for (int i = 0; i < 4; ++i)
      e.container.push_back(static_cast<unsigned char>(v >> (8 * i)));
  e.container.insert(e.container.end(), e.alone.begin(), e.alone.begin() + 5);
  e.container.insert(e.container.end(), e.alone.begin() + 13, e.alone.end());
  return e;
}

void LzmaDecodeProject(benchmark::State &state) {
  const Encoded e = Encode(state.range(0));
  Bytes out(e.plain.size());
  auto decode = [&] {
    return CLZMA::SafeUncompress(e.container.data(), unsigned(e.container.size()), out.data(), unsigned(out.size()));
  };
  if (decode() != e.plain.size() || out != e.plain)
    state.SkipWithError("decode failed");
  for (auto _ : state)
    benchmark::DoNotOptimize(decode());
  state.SetBytesProcessed(state.iterations() * e.plain.size());
  state.counters["ratio"] = double(e.container.size()) / e.plain.size();
}
BENCHMARK(LzmaDecodeProject)->Name("lzma_decode/project")->Arg(1 << 20);

void LzmaDecodeReference(benchmark::State &state) {
  const Encoded e = Encode(state.range(0));
  Bytes out(e.plain.size());
  auto decode = [&] {
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_alone_decoder(&strm, UINT64_MAX);
    strm.next_in = e.alone.data();
    strm.avail_in = e.alone.size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
    lzma_end(&strm);
    return ret;
  };
  if (decode() != LZMA_STREAM_END || out != e.plain)
    state.SkipWithError("decode failed");
  for (auto _ : state)
    benchmark::DoNotOptimize(decode());
  state.SetBytesProcessed(state.iterations() * e.plain.size());
}
BENCHMARK(LzmaDecodeReference)->Name("lzma_decode/reference")->Arg(1 << 20);

} // namespace
