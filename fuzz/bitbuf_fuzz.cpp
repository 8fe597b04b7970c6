// Bit-stream reads. The input chooses where reading starts, the bit count,
// and a sequence of bf_read forms with their widths; the rest is the stream.
// Every value read before the reader overflowed is written back with the
// matching bf_write form and read again: it must come back the same, and
// the fixed-width forms must re-encode to the very bits they were read
// from. Once the reader has overflowed, every read yields zero.
//
// Input: a byte (bits 0-2: bits cut from the end, bits 3-7: start bit),
// then the steps (fuzz_support.h), then the stream.
#include "basis1/bitbuf.h"
#include "fuzz_support.h"
#include "mathlib/vector.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

enum Form : uint8_t {
  FORM_ONEBIT,
  FORM_UBITLONG,
  FORM_SBITLONG,
  FORM_UBITVAR,
  FORM_CHAR,
  FORM_BYTE,
  FORM_SHORT,
  FORM_WORD,
  FORM_LONG,
  FORM_ULONG,
  FORM_LONGLONG,
  FORM_FLOAT,
  FORM_BITS,
  FORM_BYTES,
  FORM_STRING,
  FORM_ALLOCSTRING,
  FORM_ANGLE,
  FORM_COORD,
  FORM_COORDMP,
  FORM_CELLCOORD,
  FORM_VEC3COORD,
  FORM_NORMAL,
  FORM_SEEK, // moves the reader; nothing to write back
  FORM_COUNT
};

// The forms whose encoding is one fixed bit pattern per value.
bool IsFixedWidth(Form form) { return form <= FORM_BYTES && form != FORM_UBITVAR; }

int Width(uint8_t param) { return param % 32 + 1; }
BitCoordKind Kind(uint8_t param) { return BitCoordKind(param % 3); }
int CellBits(uint8_t param) { return (param / 3) % 32 + 1; }
int RunBits(uint8_t param) { return param % 72 + 1; }
int RunBytes(uint8_t param) { return param % 17; }
int StringBuffer(uint8_t param) { return (param >> 1) % 64 + 1; }
bool StringLine(uint8_t param) { return param & 1; }

// What one read produced.
struct Value {
  uint64 u = 0;      // integers and float bits
  float f[3] = {};   // lossy decodings
  std::string bytes; // strings and raw runs
  bool fits = true;  // a string's ReadString result
  // Floats compare as numbers: -0 and 0 are one coordinate.
  bool operator==(const Value &o) const {
    return u == o.u && f[0] == o.f[0] && f[1] == o.f[1] && f[2] == o.f[2] && bytes == o.bytes;
  }
  bool IsZero() const {
    return u == 0 && f[0] == 0 && f[1] == 0 && f[2] == 0 &&
           bytes.find_first_not_of('\0') == std::string::npos;
  }
};

Value Read(bf_read &r, Form form, uint8_t param) {
  Value v;
  switch (form) {
  case FORM_ONEBIT:
    v.u = uint32(r.ReadOneBit());
    break;
  case FORM_UBITLONG:
    v.u = r.ReadUBitLong(Width(param));
    break;
  case FORM_SBITLONG:
    v.u = uint64(int64(r.ReadSBitLong(Width(param))));
    break;
  case FORM_UBITVAR:
    v.u = r.ReadUBitVar();
    break;
  case FORM_CHAR:
    v.u = uint64(int64(r.ReadChar()));
    break;
  case FORM_BYTE:
    v.u = uint64(int64(r.ReadByte()));
    break;
  case FORM_SHORT:
    v.u = uint64(int64(r.ReadShort()));
    break;
  case FORM_WORD:
    v.u = uint64(int64(r.ReadWord()));
    break;
  case FORM_LONG:
    v.u = uint64(int64(r.ReadLong()));
    break;
  case FORM_ULONG:
    v.u = r.ReadULong();
    break;
  case FORM_LONGLONG:
    v.u = uint64(r.ReadLongLong());
    break;
  case FORM_FLOAT: {
    const float f = r.ReadFloat();
    uint32 bits;
    memcpy(&bits, &f, sizeof(bits));
    v.u = bits;
    break;
  }
  case FORM_BITS: {
    const int nBits = RunBits(param);
    v.bytes.assign(size_t(nBits + 7) / 8, '\x5a'); // every byte must be stored
    r.ReadBits(v.bytes.data(), nBits);
    FUZZ_CHECK(nBits % 8 == 0 || (uint8_t(v.bytes.back()) >> (nBits % 8)) == 0);
    break;
  }
  case FORM_BYTES: {
    v.bytes.assign(size_t(RunBytes(param)), '\x5a');
    const bool ok = r.ReadBytes(v.bytes.data(), int(v.bytes.size()));
    FUZZ_CHECK(ok == !r.IsOverflowed());
    break;
  }
  case FORM_STRING: {
    const int bufLen = StringBuffer(param);
    char text[64];
    memset(text, 'x', sizeof(text));
    int nChars = -1;
    v.fits = r.ReadString(text, bufLen, StringLine(param), &nChars);
    FUZZ_CHECK(FuzzIsTerminated(text, bufLen));
    FUZZ_CHECK(nChars == int(strlen(text)));
    v.bytes = text;
    break;
  }
  case FORM_ALLOCSTRING: {
    bool bOverflow = true;
    char *text = r.ReadAndAllocateString(&bOverflow);
    v.bytes = text;
    v.fits = !bOverflow;
    delete[] text;
    FUZZ_CHECK(v.bytes.size() < 2048);
    break;
  }
  case FORM_ANGLE:
    v.f[0] = r.ReadBitAngle(Width(param));
    FUZZ_CHECK(v.f[0] >= 0.0f && v.f[0] <= 360.0f);
    break;
  case FORM_COORD:
    v.f[0] = r.ReadBitCoord();
    break;
  case FORM_COORDMP:
    v.f[0] = r.ReadBitCoordMP(Kind(param));
    break;
  case FORM_CELLCOORD:
    v.f[0] = r.ReadBitCellCoord(CellBits(param), Kind(param));
    break;
  case FORM_VEC3COORD: {
    Vector vec;
    r.ReadBitVec3Coord(vec);
    v.f[0] = vec.x, v.f[1] = vec.y, v.f[2] = vec.z;
    break;
  }
  case FORM_NORMAL:
    v.f[0] = r.ReadBitNormal();
    FUZZ_CHECK(v.f[0] >= -1.0f && v.f[0] <= 1.0f);
    break;
  case FORM_SEEK:
  case FORM_COUNT:
    break;
  }
  return v;
}

void Write(bf_write &w, Form form, uint8_t param, const Value &v) {
  switch (form) {
  case FORM_ONEBIT:
    w.WriteOneBit(int(v.u));
    break;
  case FORM_UBITLONG:
    w.WriteUBitLong(uint32(v.u), Width(param));
    break;
  case FORM_SBITLONG:
    w.WriteSBitLong(int32(v.u), Width(param));
    break;
  case FORM_UBITVAR:
    w.WriteUBitVar(uint32(v.u));
    break;
  case FORM_CHAR:
    w.WriteChar(int32(v.u));
    break;
  case FORM_BYTE:
    w.WriteByte(int32(v.u));
    break;
  case FORM_SHORT:
    w.WriteShort(int32(v.u));
    break;
  case FORM_WORD:
    w.WriteWord(int32(v.u));
    break;
  case FORM_LONG:
    w.WriteLong(int32(v.u));
    break;
  case FORM_ULONG:
    w.WriteULong(uint32(v.u));
    break;
  case FORM_LONGLONG:
    w.WriteLongLong(int64(v.u));
    break;
  case FORM_FLOAT: {
    const uint32 bits = uint32(v.u);
    float f;
    memcpy(&f, &bits, sizeof(f));
    w.WriteFloat(f);
    break;
  }
  case FORM_BITS:
    w.WriteBits(v.bytes.data(), RunBits(param));
    break;
  case FORM_BYTES:
    w.WriteBytes(v.bytes.data(), int(v.bytes.size()));
    break;
  case FORM_STRING:
  case FORM_ALLOCSTRING:
    w.WriteString(v.bytes.c_str());
    break;
  case FORM_ANGLE:
    w.WriteBitAngle(v.f[0], Width(param));
    break;
  case FORM_COORD:
    w.WriteBitCoord(v.f[0]);
    break;
  case FORM_COORDMP:
    w.WriteBitCoordMP(v.f[0], Kind(param));
    break;
  case FORM_CELLCOORD:
    w.WriteBitCellCoord(v.f[0], CellBits(param), Kind(param));
    break;
  case FORM_VEC3COORD:
    w.WriteBitVec3Coord(Vector(v.f[0], v.f[1], v.f[2]));
    break;
  case FORM_NORMAL:
    w.WriteBitNormal(v.f[0]);
    break;
  case FORM_SEEK:
  case FORM_COUNT:
    break;
  }
}

// How far a lossy value may move when it is written back and read again.
// The writers truncate (the encodings are fixed that way), and a decoded
// angle or normal is a float a hair off the exact fraction, so an angle may
// drop one step (and compares on the circle: 360 reads as 0 again), and a
// normal one step, or flip sign at the smallest magnitude (the writer tests
// the sign against -1/2047 in double precision but scales in single). The
// coordinate forms are exact wherever a float holds the value exactly; a
// cell coordinate with more than 19 integer bits does not fit (it may even
// round up past its field), so it is only read.
bool LossyClose(Form form, uint8_t param, float a, float b) {
  double diff = std::fabs(double(a) - double(b));
  double step = 0;
  if (form == FORM_ANGLE) {
    diff = std::min(diff, 360.0 - diff);
    step = 360.0 / double(uint64(1) << Width(param));
  } else if (form == FORM_NORMAL) {
    step = 2.0 / 2047.0;
  } else if (form == FORM_CELLCOORD && CellBits(param) > 19) {
    return true;
  }
  return diff <= step + std::fabs(double(a)) * 0x1p-22;
}

bool SameValue(Form form, uint8_t param, const Value &a, const Value &b) {
  if (form < FORM_ANGLE || form > FORM_NORMAL)
    return a == b;
  for (int i = 0; i < 3; ++i)
    if (!LossyClose(form, param, a.f[i], b.f[i]))
      return false;
  return true;
}

// Bit i of a stream, straight from the bytes (not through the reader).
int StreamBit(const uint8_t *p, int i) { return (p[i >> 3] >> (i & 7)) & 1; }

struct Record {
  Form form;
  uint8_t param;
  Value value;
  int readBegin, readEnd;   // bits of the input
  int writeBegin, writeEnd; // bits of the re-encoding
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t shape = in.Byte();
  const std::vector<FuzzStep> steps = FuzzTakeSteps(in);
  const std::vector<uint8_t> stream = in.Rest();
  const int nBytes = int(stream.size());
  const int nBits = std::max(nBytes * 8 - (shape & 7), 0);
  const int startBit = shape >> 3;

  bf_read r;
  r.SetDebugName("fuzz");
  r.StartReading(stream.data(), nBytes, startBit, nBits);
  if (nBytes > 0)
    FUZZ_CHECK(r.IsOverflowed() == (startBit > nBits));

  std::vector<Record> records;
  for (const FuzzStep &s : steps) {
    const Form form = Form(s.op % FORM_COUNT);
    const bool bWasOverflowed = r.IsOverflowed();
    const int begin = r.GetNumBitsRead();
    if (form == FORM_SEEK) {
      const int target = s.param == 0 ? -1 : s.param == 255 ? nBits + 1 : s.param * nBits / 254;
      const bool ok = r.Seek(target);
      FUZZ_CHECK(ok == (target >= 0 && target <= nBits));
      if (ok)
        FUZZ_CHECK(r.GetNumBitsRead() == target);
      continue;
    }
    const Value v = Read(r, form, s.param);
    if (!r.IsOverflowed())
      FUZZ_CHECK(r.GetNumBitsRead() >= begin && r.GetNumBitsRead() <= nBytes * 8);
    if (bWasOverflowed) {
      FUZZ_CHECK(v.IsZero()); // failed reads yield 0
      continue;
    }
    if (r.IsOverflowed())
      continue; // the read that ran out: partial by design
    if (form == FORM_STRING || form == FORM_ALLOCSTRING)
      FUZZ_CHECK(v.fits || int(v.bytes.size()) == (form == FORM_STRING ? StringBuffer(s.param) - 1 : 2047));
    records.push_back({form, s.param, v, begin, r.GetNumBitsRead(), 0, 0});
  }

  // Write back. Seeks may read the same bits more than once, and a lossy
  // value may take a few bits more than it was read from (a short
  // coordinate form re-chosen), never a byte more.
  size_t outBits = 64;
  for (const Record &rec : records)
    outBits += size_t(rec.readEnd - rec.readBegin) + 8;
  std::vector<uint8_t> out((outBits / 8 + 4) & ~size_t(3));
  bf_write w("fuzz", out.data(), int(out.size()));
  for (Record &rec : records) {
    rec.writeBegin = w.GetNumBitsWritten();
    Write(w, rec.form, rec.param, rec.value);
    rec.writeEnd = w.GetNumBitsWritten();
  }
  FUZZ_CHECK(!w.IsOverflowed());

  bf_read again("fuzz", out.data(), w.GetNumBytesWritten());
  for (const Record &rec : records) {
    FUZZ_CHECK(again.GetNumBitsRead() == rec.writeBegin);
    const Value v = Read(again, rec.form, rec.param);
    if (!SameValue(rec.form, rec.param, v, rec.value))
      fprintf(stderr, "form %d param %d: read %llx %.9g %.9g %.9g, again %llx %.9g %.9g %.9g\n", rec.form,
              rec.param, (unsigned long long)rec.value.u, rec.value.f[0], rec.value.f[1], rec.value.f[2],
              (unsigned long long)v.u, v.f[0], v.f[1], v.f[2]);
    FUZZ_CHECK(SameValue(rec.form, rec.param, v, rec.value));
    FUZZ_CHECK(again.GetNumBitsRead() == rec.writeEnd);
    if (IsFixedWidth(rec.form)) {
      FUZZ_CHECK(rec.readEnd - rec.readBegin == rec.writeEnd - rec.writeBegin);
      for (int i = 0; i < rec.readEnd - rec.readBegin; ++i)
        FUZZ_CHECK(StreamBit(stream.data(), rec.readBegin + i) == StreamBit(out.data(), rec.writeBegin + i));
    }
  }
  FUZZ_CHECK(!again.IsOverflowed());
  return 0;
}

// --- Seeds: programs of reads over streams that the matching writers made.

namespace {

class SeedBuilder {
public:
  explicit SeedBuilder(uint8_t shape = 0) : m_shape(shape), m_writer(m_stream, sizeof(m_stream)) {}

  SeedBuilder &Add(Form form, uint8_t param, const Value &v) {
    m_steps.push_back({form, param});
    Write(m_writer, form, param, v);
    return *this;
  }
  SeedBuilder &Int(Form form, uint8_t param, int64 i) {
    Value v;
    v.u = uint64(i);
    return Add(form, param, v);
  }
  SeedBuilder &Float(Form form, uint8_t param, float x, float y = 0, float z = 0) {
    Value v;
    v.f[0] = x, v.f[1] = y, v.f[2] = z;
    return Add(form, param, v);
  }
  SeedBuilder &Text(Form form, uint8_t param, const std::string &text) {
    Value v;
    v.bytes = text;
    return Add(form, param, v);
  }
  // A step with no write of its own (a seek, or a read past the end).
  SeedBuilder &Step(Form form, uint8_t param) {
    m_steps.push_back({form, param});
    return *this;
  }
  std::vector<uint8_t> Bytes(int extraBytes = 0) const {
    std::vector<uint8_t> out{m_shape, uint8_t(m_steps.size())};
    for (const FuzzStep &s : m_steps)
      out.insert(out.end(), {s.op, s.param});
    out.insert(out.end(), m_stream, m_stream + m_writer.GetNumBytesWritten() + extraBytes);
    return out;
  }

private:
  uint8_t m_shape;
  std::vector<FuzzStep> m_steps;
  unsigned char m_stream[1024] = {};
  bf_write m_writer;
};

// Parameters for the widths and kinds the steps decode.
uint8_t W(int width) { return uint8_t(width - 1); }
uint8_t Cell(int bits, BitCoordKind kind) { return uint8_t((bits - 1) * 3 + kind); }
uint8_t Str(int bufLen, bool bLine = false) { return uint8_t((bufLen - 1) << 1 | (bLine ? 1 : 0)); }

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"integers", SeedBuilder()
                                   .Int(FORM_ONEBIT, 0, 1)
                                   .Int(FORM_UBITLONG, W(5), 17)
                                   .Int(FORM_SBITLONG, W(12), -300)
                                   .Int(FORM_UBITVAR, 0, 15)
                                   .Int(FORM_UBITVAR, 0, 300)
                                   .Int(FORM_UBITVAR, 0, 70000)
                                   .Int(FORM_CHAR, 0, -5)
                                   .Int(FORM_BYTE, 0, 200)
                                   .Int(FORM_SHORT, 0, -12345)
                                   .Int(FORM_WORD, 0, 54321)
                                   .Int(FORM_LONG, 0, -123456789)
                                   .Int(FORM_ULONG, 0, 0xdeadbeef)
                                   .Int(FORM_LONGLONG, 0, 0x0123456789abcdefll)
                                   .Int(FORM_UBITLONG, W(32), 0x80000001)
                                   .Bytes()});
  Value floats;
  floats.u = 0x40500000; // 3.25
  seeds.push_back({"floats", SeedBuilder()
                                 .Add(FORM_FLOAT, 0, floats)
                                 .Float(FORM_ANGLE, W(8), 270.0f)
                                 .Float(FORM_ANGLE, W(16), 359.99f)
                                 .Float(FORM_COORD, 0, 1.5f)
                                 .Float(FORM_COORD, 0, -1.03125f)
                                 .Float(FORM_COORDMP, BITCOORD_FULL, 3000.5f)
                                 .Float(FORM_COORDMP, BITCOORD_LOWPRECISION, -2.125f)
                                 .Float(FORM_COORDMP, BITCOORD_INTEGRAL, 7.0f)
                                 .Float(FORM_CELLCOORD, Cell(10, BITCOORD_FULL), 12.5f)
                                 .Float(FORM_CELLCOORD, Cell(5, BITCOORD_LOWPRECISION), 3.375f)
                                 .Float(FORM_VEC3COORD, 0, 1.0f, -2.5f, 0.0f)
                                 .Float(FORM_NORMAL, 0, -1.0f)
                                 .Float(FORM_NORMAL, 0, 0.5f)
                                 .Bytes()});
  seeds.push_back({"strings", SeedBuilder()
                                  .Text(FORM_STRING, Str(64), "hello")
                                  .Text(FORM_STRING, Str(4), "hel")
                                  .Text(FORM_STRING, Str(16, true), "one line")
                                  .Text(FORM_ALLOCSTRING, 0, "a string of the heap")
                                  .Text(FORM_BYTES, 5, std::string("\x01\x00\xff\x7f\x80", 5))
                                  .Text(FORM_BITS, 12, "\xab\x0c")
                                  .Bytes()});
  // Reads again after seeking back, then one past the end.
  seeds.push_back({"seek", SeedBuilder()
                               .Int(FORM_LONG, 0, 0x11223344)
                               .Int(FORM_SHORT, 0, -2)
                               .Step(FORM_SEEK, 1)
                               .Step(FORM_LONG, 0)
                               .Step(FORM_SEEK, 255)
                               .Step(FORM_BYTE, 0)
                               .Bytes()});
  // A stream whose length is not a multiple of 4 (a partial head word),
  // reading from bit 3 with the last 5 bits cut.
  seeds.push_back({"odd_head", SeedBuilder(uint8_t(3 << 3 | 5))
                                   .Int(FORM_UBITLONG, W(29), 0x1abcdef)
                                   .Int(FORM_UBITLONG, W(19), 0x5a5a5)
                                   .Bytes(3)});
  // Fields that run out of data halfway.
  seeds.push_back({"overrun", SeedBuilder()
                                  .Int(FORM_UBITVAR, 0, 5000)
                                  .Step(FORM_LONGLONG, 0)
                                  .Step(FORM_STRING, Str(8))
                                  .Step(FORM_COORD, 0)
                                  .Bytes()});
  return seeds;
}
