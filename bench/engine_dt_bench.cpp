// Entity-state encoding for one snapshot: 2,048 entities of a 24-property
// table, encoded in full (as the packer does for each entity that changed)
// and as deltas against the previous tick's states, where a few properties
// move each tick (as most entities do). No reference library: the figure is
// the time per snapshot.
#include "networktables/dt.h"
#include "networktables/dt_delta.h"

#include "mathlib/vector.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

namespace {

constexpr int kEntities = 2048;
constexpr int kStateBytes = 256; // the widest encoded state is about 110 bytes

// 24 properties: 14 integers of assorted widths, 6 quantised floats, two
// coordinates and two vectors, the mix of a typical moving entity.
struct BenchEntity {
  int ints[14];
  float quantised[6];
  float coords[2];
  Vector vectors[2];
};

constexpr int kIntBits[14] = {1, 1, 2, 3, 4, 6, 8, 8, 10, 12, 16, 20, 24, 32};

SendProp MakeProp(SendPropType type, const char *pName, int bits, int flags, int offset,
                  SendValueProxy proxy) {
  SendProp prop;
  prop.m_Type = type;
  prop.m_pVarName = pName;
  prop.m_nBits = bits;
  prop.m_Flags = flags;
  prop.m_Offset = offset;
  prop.m_ProxyFn = proxy;
  return prop;
}

struct BenchTable {
  BenchTable() {
    static const char *const kNames[24] = {"i0", "i1", "i2",  "i3",  "i4",  "i5",  "i6", "i7",
                                           "i8", "i9", "i10", "i11", "i12", "i13", "q0", "q1",
                                           "q2", "q3", "q4",  "q5",  "c0",  "c1",  "v0", "v1"};
    int n = 0;
    for (int i = 0; i < 14; ++i, ++n)
      props[n] = MakeProp(DPT_Int, kNames[n], kIntBits[i], kIntBits[i] < 32 ? SPROP_UNSIGNED : 0,
                          int(offsetof(BenchEntity, ints) + i * sizeof(int)), SendProxy_Int32ToInt32);
    for (int i = 0; i < 6; ++i) {
      props[n] = MakeProp(DPT_Float, kNames[n], 10, 0,
                          int(offsetof(BenchEntity, quantised) + i * sizeof(float)), SendProxy_FloatToFloat);
      props[n].m_fLowValue = 0.0f;
      props[n].m_fHighValue = 360.0f;
      props[n].m_fHighLowMul = float((1 << 10) - 1) / 360.0f;
      ++n;
    }
    for (int i = 0; i < 2; ++i, ++n)
      props[n] = MakeProp(DPT_Float, kNames[n], 0, SPROP_COORDINATE,
                          int(offsetof(BenchEntity, coords) + i * sizeof(float)), SendProxy_FloatToFloat);
    for (int i = 0; i < 2; ++i, ++n)
      props[n] = MakeProp(DPT_Vector, kNames[n], 0, SPROP_COORDINATE,
                          int(offsetof(BenchEntity, vectors) + i * sizeof(Vector)), SendProxy_VectorToVector);
    table.Construct(props, 24, "DT_BenchEntity");
    SendTable *pTables[] = {&table};
    bOk = SendTable_Init(pTables, 1) && SendTable_GetNumFlatProps(&table) == 24;
  }
  ~BenchTable() { SendTable_Term(); }
  SendProp props[24];
  SendTable table;
  bool bOk = false;
};

BenchTable &Table() {
  static BenchTable s_Table;
  return s_Table;
}

void Randomise(BenchEntity &e, std::mt19937 &rng) {
  for (int i = 0; i < 14; ++i)
    e.ints[i] = int(rng() & uint32((uint64(1) << kIntBits[i]) - 1));
  for (float &f : e.quantised)
    f = float(rng() % 36000) / 100.0f;
  for (float &f : e.coords)
    f = float(int(rng() % 64000) - 32000) / 8.0f;
  for (Vector &v : e.vectors)
    v = Vector(float(int(rng() % 64000) - 32000) / 8.0f, float(int(rng() % 64000) - 32000) / 8.0f,
               float(int(rng() % 8000) - 4000) / 8.0f);
}

// One tick later: the position, one angle and one counter move.
void Advance(BenchEntity &e, std::mt19937 &rng) {
  e.vectors[0].x += float(int(rng() % 64) - 32) / 8.0f;
  e.vectors[0].y += float(int(rng() % 64) - 32) / 8.0f;
  e.quantised[rng() % 6] = float(rng() % 36000) / 100.0f;
  e.ints[6] = int(rng() & 255);
}

struct EncodedState {
  unsigned char bytes[kStateBytes];
  int bits = 0;
};

bool Encode(const BenchEntity &e, int objectID, EncodedState &out) {
  bf_write buf(out.bytes, kStateBytes);
  CUtlVector<ProxyRecipients> recipients;
  const bool bOk = SendTable_Encode(&Table().table, &e, &buf, objectID, &recipients, false);
  out.bits = buf.GetNumBitsWritten();
  return bOk && !buf.IsOverflowed();
}

struct Snapshot {
  Snapshot() : entities(kEntities), from(kEntities), to(kEntities) {
    std::mt19937 rng(7);
    for (BenchEntity &e : entities)
      Randomise(e, rng);
    for (int i = 0; i < kEntities; ++i)
      bOk &= Encode(entities[i], i, from[i]);
    for (BenchEntity &e : entities)
      Advance(e, rng);
    for (int i = 0; i < kEntities; ++i)
      bOk &= Encode(entities[i], i, to[i]);
  }
  std::vector<BenchEntity> entities;
  std::vector<EncodedState> from, to; // the previous tick's states and this tick's
  bool bOk = true;
};

const Snapshot &TheSnapshot() {
  static const Snapshot s_Snapshot;
  return s_Snapshot;
}

// Every entity of the snapshot encoded in full.
void DtEncodeSnapshot(benchmark::State &state) {
  if (!Table().bOk || !TheSnapshot().bOk) {
    state.SkipWithError("table set-up failed");
    return;
  }
  const Snapshot &snap = TheSnapshot();
  EncodedState out;
  int64 bits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEntities; ++i) {
      Encode(snap.entities[i], i, out);
      bits += out.bits;
    }
    benchmark::DoNotOptimize(out.bytes);
  }
  state.counters["entities"] = kEntities;
  state.counters["bytes"] = double(bits / 8) / double(state.iterations());
}
BENCHMARK(DtEncodeSnapshot)->Name("dt_encode/entities:2048")->Unit(benchmark::kMicrosecond);

// Every entity's changed properties found and written against its previous
// state.
void DtDeltaSnapshot(benchmark::State &state) {
  if (!Table().bOk || !TheSnapshot().bOk) {
    state.SkipWithError("table set-up failed");
    return;
  }
  const Snapshot &snap = TheSnapshot();
  unsigned char out[kStateBytes];
  int64 bits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEntities; ++i) {
      bf_write buf(out, kStateBytes);
      SendTable_WriteDelta(&Table().table, snap.from[i].bytes, snap.from[i].bits, snap.to[i].bytes,
                           snap.to[i].bits, i, &buf);
      bits += buf.GetNumBitsWritten();
    }
    benchmark::DoNotOptimize(out);
  }
  state.counters["entities"] = kEntities;
  state.counters["bytes"] = double(bits / 8) / double(state.iterations());
}
BENCHMARK(DtDeltaSnapshot)->Name("dt_delta/entities:2048")->Unit(benchmark::kMicrosecond);

} // namespace
