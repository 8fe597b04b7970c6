// Bit-stream throughput: mixed fields and a fixed record against a plain
// inline packer of the same encodings into a 64-bit accumulator (the
// reference), then single widths, the coordinate encoding, and raw runs
// against memcpy as the floor.
#include "basis1/bitbuf.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// --- Mixed fields: the project's buffers against the plain packer --------------

enum FieldKind { kFlag, kSeven, kSigned12, kWord, kVar, kCoord, kNumKinds };

struct Field {
  FieldKind kind;
  uint32 value; // float bits for coordinates
};

constexpr int kFieldBufferBytes = 4096;

// Fields whose encodings fill about 4 KiB.
std::vector<Field> MakeFields(bool bFixedRecord) {
  static const FieldKind kRecord[12] = {kFlag, kFlag,  kSeven, kSigned12, kWord,  kVar,
                                        kCoord, kFlag, kSeven, kSigned12, kWord, kVar};
  std::mt19937 rng(21);
  std::vector<Field> fields;
  int bits = 0;
  while (bits < (kFieldBufferBytes - 16) * 8 - 64) {
    const FieldKind kind = bFixedRecord ? kRecord[fields.size() % 12] : FieldKind(rng() % kNumKinds);
    Field f{kind, 0};
    switch (kind) {
    case kFlag:
      f.value = rng() & 1, bits += 1;
      break;
    case kSeven:
      f.value = rng() & 127, bits += 7;
      break;
    case kSigned12:
      f.value = uint32(int(rng() % 4096) - 2048), bits += 12;
      break;
    case kWord:
      f.value = rng(), bits += 32;
      break;
    case kVar:
      f.value = rng() >> (rng() % 32), bits += 34;
      break;
    case kCoord: {
      const float c = float(int(rng() % 64000) - 32000) / 8.0f;
      memcpy(&f.value, &c, 4);
      bits += 22;
      break;
    }
    default:
      break;
    }
    fields.push_back(f);
  }
  return fields;
}

float AsFloat(uint32 bits) {
  float f;
  memcpy(&f, &bits, 4);
  return f;
}

void WriteFieldsProject(bf_write &w, const std::vector<Field> &fields) {
  for (const Field &f : fields) {
    switch (f.kind) {
    case kFlag:
      w.WriteOneBit(int(f.value));
      break;
    case kSeven:
      w.WriteUBitLong(f.value, 7);
      break;
    case kSigned12:
      w.WriteSBitLong(int(f.value), 12);
      break;
    case kWord:
      w.WriteUBitLong(f.value, 32);
      break;
    case kVar:
      w.WriteUBitVar(f.value);
      break;
    default:
      w.WriteBitCoord(AsFloat(f.value));
      break;
    }
  }
}

uint32 ReadFieldsProject(bf_read &r, const std::vector<Field> &fields) {
  uint32 sum = 0;
  for (const Field &f : fields) {
    switch (f.kind) {
    case kFlag:
      sum += r.ReadOneBit();
      break;
    case kSeven:
      sum += r.ReadUBitLong(7);
      break;
    case kSigned12:
      sum += r.ReadSBitLong(12);
      break;
    case kWord:
      sum += r.ReadUBitLong(32);
      break;
    case kVar:
      sum += r.ReadUBitVar();
      break;
    default:
      sum += uint32(int32(r.ReadBitCoord()));
      break;
    }
  }
  return sum;
}

// The reference: fields gathered in a 64-bit accumulator and stored a
// 32-bit word at a time, with one bounds check per store.
struct PlainWriter {
  unsigned char *p, *end;
  uint64 acc = 0;
  int n = 0;
  bool overflow = false;
  void Put(uint32 v, int bits) {
    acc |= uint64(v & uint32((uint64(1) << bits) - 1)) << n;
    n += bits;
    if (n >= 32) {
      if (p + 4 > end) {
        overflow = true;
        return;
      }
      const uint32 word = uint32(acc);
      memcpy(p, &word, 4);
      p += 4;
      acc >>= 32;
      n -= 32;
    }
  }
  void Flush() {
    if (n > 0 && p + 4 <= end) {
      const uint32 word = uint32(acc);
      memcpy(p, &word, 4);
    }
  }
};

struct PlainReader {
  const unsigned char *p, *end;
  uint64 acc = 0;
  int n = 0;
  uint32 Get(int bits) {
    if (n < bits) {
      uint32 word = 0;
      if (p + 4 <= end)
        memcpy(&word, p, 4);
      p += 4;
      acc |= uint64(word) << n;
      n += 32;
    }
    const uint32 v = uint32(acc & ((uint64(1) << bits) - 1));
    acc >>= bits;
    n -= bits;
    return v;
  }
};

void PutCoord(PlainWriter &w, float f) {
  const uint32 intval = uint32(std::abs(int(f)));
  const uint32 fractval = uint32(std::abs(int(f * COORD_DENOMINATOR))) & (COORD_DENOMINATOR - 1);
  w.Put(intval != 0, 1);
  w.Put(fractval != 0, 1);
  if (!intval && !fractval)
    return;
  w.Put(f <= -COORD_RESOLUTION, 1);
  if (intval)
    w.Put(intval - 1, COORD_INTEGER_BITS);
  if (fractval)
    w.Put(fractval, COORD_FRACTIONAL_BITS);
}

float GetCoord(PlainReader &r) {
  const uint32 hasInt = r.Get(1), hasFract = r.Get(1);
  if (!hasInt && !hasFract)
    return 0.0f;
  const uint32 sign = r.Get(1);
  const uint32 intval = hasInt ? r.Get(COORD_INTEGER_BITS) + 1 : 0;
  const uint32 fractval = hasFract ? r.Get(COORD_FRACTIONAL_BITS) : 0;
  const float v = float(intval) + float(fractval) * COORD_RESOLUTION;
  return sign ? -v : v;
}

void PutVar(PlainWriter &w, uint32 v) {
  const uint32 low = v & 15;
  if (v < 16)
    w.Put(low, 6);
  else if (v < 256)
    w.Put(low | (1 << 4) | ((v >> 4) << 6), 10);
  else if (v < 4096)
    w.Put(low | (2 << 4) | ((v >> 4) << 6), 14);
  else {
    w.Put(low | (3 << 4), 6);
    w.Put(v >> 4, 28);
  }
}

uint32 GetVar(PlainReader &r) {
  static constexpr int kRestBits[4] = {0, 4, 8, 28};
  const uint32 head = r.Get(6);
  const int rest = kRestBits[head >> 4];
  return rest ? (head & 15) | (r.Get(rest) << 4) : head;
}

void WriteFieldsPlain(PlainWriter &w, const std::vector<Field> &fields) {
  for (const Field &f : fields) {
    switch (f.kind) {
    case kFlag:
      w.Put(f.value, 1);
      break;
    case kSeven:
      w.Put(f.value, 7);
      break;
    case kSigned12:
      w.Put(f.value, 12);
      break;
    case kWord:
      w.Put(f.value, 32);
      break;
    case kVar:
      PutVar(w, f.value);
      break;
    default:
      PutCoord(w, AsFloat(f.value));
      break;
    }
  }
  w.Flush();
}

uint32 ReadFieldsPlain(PlainReader &r, const std::vector<Field> &fields) {
  uint32 sum = 0;
  for (const Field &f : fields) {
    switch (f.kind) {
    case kFlag:
      sum += r.Get(1);
      break;
    case kSeven:
      sum += r.Get(7);
      break;
    case kSigned12:
      sum += uint32(int32(r.Get(12) << 20) >> 20);
      break;
    case kWord:
      sum += r.Get(32);
      break;
    case kVar:
      sum += GetVar(r);
      break;
    default:
      sum += uint32(int32(GetCoord(r)));
      break;
    }
  }
  return sum;
}

const std::vector<Field> &FieldsFor(const benchmark::State &state) {
  static const std::vector<Field> mixed = MakeFields(false), record = MakeFields(true);
  return state.range(0) ? record : mixed;
}

// Both sides must produce the same bytes, or the comparison means nothing.
bool SameBytes(const std::vector<Field> &fields) {
  std::vector<unsigned char> a(kFieldBufferBytes), b(kFieldBufferBytes);
  bf_write w(a.data(), kFieldBufferBytes);
  WriteFieldsProject(w, fields);
  PlainWriter pw{b.data(), b.data() + b.size()};
  WriteFieldsPlain(pw, fields);
  return !w.IsOverflowed() && !pw.overflow && a == b;
}

void FieldArgs(benchmark::internal::Benchmark *b) { b->ArgName("record")->Arg(0)->Arg(1); }

void BitFieldsWriteProject(benchmark::State &state) {
  const std::vector<Field> &fields = FieldsFor(state);
  if (!SameBytes(fields))
    state.SkipWithError("encodings differ");
  std::vector<unsigned char> buf(kFieldBufferBytes);
  for (auto _ : state) {
    bf_write w(buf.data(), kFieldBufferBytes);
    WriteFieldsProject(w, fields);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(state.iterations() * kFieldBufferBytes);
  state.SetItemsProcessed(state.iterations() * fields.size());
}
BENCHMARK(BitFieldsWriteProject)->Name("bitbuf_fields_write/project")->Apply(FieldArgs);

void BitFieldsWriteReference(benchmark::State &state) {
  const std::vector<Field> &fields = FieldsFor(state);
  std::vector<unsigned char> buf(kFieldBufferBytes);
  for (auto _ : state) {
    PlainWriter w{buf.data(), buf.data() + buf.size()};
    WriteFieldsPlain(w, fields);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(state.iterations() * kFieldBufferBytes);
  state.SetItemsProcessed(state.iterations() * fields.size());
}
BENCHMARK(BitFieldsWriteReference)->Name("bitbuf_fields_write/reference")->Apply(FieldArgs);

void BitFieldsReadProject(benchmark::State &state) {
  const std::vector<Field> &fields = FieldsFor(state);
  std::vector<unsigned char> buf(kFieldBufferBytes);
  bf_write w(buf.data(), kFieldBufferBytes);
  WriteFieldsProject(w, fields);
  for (auto _ : state) {
    bf_read r(buf.data(), kFieldBufferBytes);
    benchmark::DoNotOptimize(ReadFieldsProject(r, fields));
  }
  state.SetBytesProcessed(state.iterations() * kFieldBufferBytes);
  state.SetItemsProcessed(state.iterations() * fields.size());
}
BENCHMARK(BitFieldsReadProject)->Name("bitbuf_fields_read/project")->Apply(FieldArgs);

void BitFieldsReadReference(benchmark::State &state) {
  const std::vector<Field> &fields = FieldsFor(state);
  std::vector<unsigned char> buf(kFieldBufferBytes);
  bf_write w(buf.data(), kFieldBufferBytes);
  WriteFieldsProject(w, fields);
  {
    PlainReader r{buf.data(), buf.data() + buf.size()};
    bf_read check(buf.data(), kFieldBufferBytes);
    if (ReadFieldsPlain(r, fields) != ReadFieldsProject(check, fields))
      state.SkipWithError("decodings differ");
  }
  for (auto _ : state) {
    PlainReader r{buf.data(), buf.data() + buf.size()};
    benchmark::DoNotOptimize(ReadFieldsPlain(r, fields));
  }
  state.SetBytesProcessed(state.iterations() * kFieldBufferBytes);
  state.SetItemsProcessed(state.iterations() * fields.size());
}
BENCHMARK(BitFieldsReadReference)->Name("bitbuf_fields_read/reference")->Apply(FieldArgs);

// --- Single widths, coordinates and raw runs ------------------------------------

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
