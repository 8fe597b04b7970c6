// CUtlBuffer reads of outside text and binary files. The input chooses the
// buffer's mode and a sequence of Get, Peek, Parse and Seek calls; the rest
// is the data. Reads stay inside the data (it sits in a block of exactly its
// size, which the address sanitizer watches), text destinations are always
// terminated, a valid buffer's get position never passes the data, and the
// error bit stays set until a seek. Every value read while the buffer stayed
// valid is written back with the matching Put into a fresh buffer of the
// same mode and read again: it must come back the same.
//
// Input: a byte (bit 0 text, bit 1 CRLF, bit 2 big-endian binary, bit 3 the
// data copied into owned memory instead of wrapped read-only), then the
// steps (fuzz_support.h), then the data.
#include "basis1/characterset.h"
#include "basis1/utlbuffer.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

enum Op : uint8_t {
  // Reads with a matching write.
  OP_CHAR,
  OP_UCHAR,
  OP_INT8,
  OP_SHORT,
  OP_USHORT,
  OP_INT,
  OP_UINT,
  OP_INT64,
  OP_UINT64,
  OP_FLOAT,
  OP_DOUBLE,
  OP_STRING,
  OP_LINE,
  OP_DELIMITED_STRING,
  OP_DELIMITED_CHAR,
  // Reads and moves that are only checked in place.
  OP_INTHEX,
  OP_TOKEN,
  OP_EAT_WHITE,
  OP_EAT_COMMENT,
  OP_PEEK_LENGTHS,
  OP_PARSE_DELIMITED,
  OP_PARSE_BREAKS,
  OP_SCANF,
  OP_GET,
  OP_GET_UP_TO,
  OP_PEEK,
  OP_SEEK,
  OP_COUNT
};

constexpr int kTextSize = 64;

CUtlCharConversion *Conversion(uint8_t param) {
  return param & 1 ? GetCStringCharConversion() : GetNoEscCharConversion();
}
int TextSize(uint8_t param) { return param % kTextSize + 1; }

// What one read produced: a number (integers widened, floats by value) or
// a text.
struct Value {
  int64 i = 0;
  double f = 0;
  std::string text;
  bool operator==(const Value &o) const {
    return i == o.i && text == o.text && (f == o.f || (std::isnan(f) && std::isnan(o.f)));
  }
};

Value ReadValue(CUtlBuffer &buf, Op op, uint8_t param) {
  Value v;
  switch (op) {
  case OP_CHAR:
    v.i = buf.GetChar();
    break;
  case OP_UCHAR:
    v.i = buf.GetUnsignedChar();
    break;
  case OP_INT8:
    v.i = buf.GetInt8();
    break;
  case OP_SHORT:
    v.i = buf.GetShort();
    break;
  case OP_USHORT:
    v.i = buf.GetUnsignedShort();
    break;
  case OP_INT:
    v.i = buf.GetInt();
    break;
  case OP_UINT:
    v.i = buf.GetUnsignedInt();
    break;
  case OP_INT64:
    v.i = buf.GetInt64();
    break;
  case OP_UINT64:
    v.i = int64(buf.GetUnsignedInt64());
    break;
  case OP_FLOAT:
    v.f = buf.GetFloat();
    break;
  case OP_DOUBLE:
    v.f = buf.GetDouble();
    break;
  case OP_STRING:
  case OP_LINE:
  case OP_DELIMITED_STRING: {
    char text[kTextSize];
    memset(text, 'x', sizeof(text));
    const int size = TextSize(param);
    // A delimited read without its opening delimiter leaves the destination
    // as it was, so the caller starts it empty.
    if (op == OP_DELIMITED_STRING)
      text[0] = 0;
    if (op == OP_STRING)
      buf.GetString(text, size);
    else if (op == OP_LINE)
      buf.GetLine(text, size);
    else
      buf.GetDelimitedString(Conversion(param), text, size);
    FUZZ_CHECK(FuzzIsTerminated(text, size));
    v.text = text;
    break;
  }
  case OP_DELIMITED_CHAR:
    v.i = buf.GetDelimitedChar(Conversion(param));
    break;
  default:
    FUZZ_CHECK(false);
  }
  return v;
}

// A text ends at white space or a 0 when read back in text mode: end it
// with a 0 (binary PutString writes one itself).
void PutText(CUtlBuffer &buf, const std::string &text) {
  buf.PutString(text.c_str());
  if (buf.IsText())
    buf.PutChar(0);
}

void WriteValue(CUtlBuffer &buf, Op op, uint8_t param, const Value &v) {
  switch (op) {
  case OP_CHAR:
    buf.PutChar(char(v.i));
    break;
  case OP_UCHAR:
    buf.PutUnsignedChar((unsigned char)v.i);
    break;
  case OP_INT8:
    buf.PutInt8(int8(v.i));
    break;
  case OP_SHORT:
    buf.PutShort(short(v.i));
    break;
  case OP_USHORT:
    buf.PutUnsignedShort((unsigned short)v.i);
    break;
  case OP_INT:
    buf.PutInt(int(v.i));
    break;
  case OP_UINT:
    buf.PutUnsignedInt(unsigned(v.i));
    break;
  case OP_INT64:
    buf.PutInt64(v.i);
    break;
  case OP_UINT64:
    buf.PutUnsignedInt64(uint64(v.i));
    break;
  case OP_FLOAT:
    buf.PutFloat(float(v.f));
    break;
  case OP_DOUBLE:
    buf.PutDouble(v.f);
    break;
  case OP_STRING:
  case OP_LINE:
    PutText(buf, v.text);
    break;
  case OP_DELIMITED_STRING:
    buf.PutDelimitedString(Conversion(param), v.text.c_str());
    break;
  case OP_DELIMITED_CHAR:
    buf.PutDelimitedChar(Conversion(param), char(v.i));
    break;
  default:
    FUZZ_CHECK(false);
  }
}

// The calls that are checked in place.
void Exercise(CUtlBuffer &buf, Op op, uint8_t param) {
  char text[kTextSize];
  memset(text, 'x', sizeof(text));
  const int size = TextSize(param);
  const int remaining = buf.GetBytesRemaining();
  switch (op) {
  case OP_INTHEX:
    buf.GetIntHex();
    break;
  case OP_TOKEN: {
    static const char *const kTokens[] = {"{", "}", "\"", "//", "\n", "key", "ab", "\r\n"};
    const int before = buf.TellGet();
    if (!buf.GetToken(kTokens[param % 8]))
      FUZZ_CHECK(buf.TellGet() == before);
    break;
  }
  case OP_EAT_WHITE:
    buf.EatWhiteSpace();
    break;
  case OP_EAT_COMMENT:
    buf.EatCPPComment();
    break;
  case OP_PEEK_LENGTHS: {
    const int white = buf.PeekWhiteSpace(param % 8);
    FUZZ_CHECK(white >= param % 8);
    FUZZ_CHECK(buf.PeekStringLength() <= remaining + 1);
    FUZZ_CHECK(buf.PeekLineLength() <= remaining + 1);
    FUZZ_CHECK(buf.PeekDelimitedStringLength(Conversion(param), param & 2) <= remaining + 1);
    break;
  }
  case OP_PARSE_DELIMITED: {
    static const char *const kDelims[][2] = {{"{", "}"}, {"\"", "\""}, {" [", "] "}, {"/*", "*/"}};
    const int before = buf.TellGet();
    if (!buf.ParseToken(kDelims[param % 4][0], kDelims[param % 4][1], text, size))
      FUZZ_CHECK(buf.TellGet() == before && text[0] == 0);
    FUZZ_CHECK(FuzzIsTerminated(text, size));
    break;
  }
  case OP_PARSE_BREAKS: {
    characterset_t breaks;
    CharacterSetBuild(&breaks, "{}()':");
    const int len = buf.ParseToken(param & 1 ? &breaks : nullptr, text, size, param & 2);
    FUZZ_CHECK(len >= -1 && len <= size);
    FUZZ_CHECK(FuzzIsTerminated(text, size));
    break;
  }
  case OP_SCANF: {
    int i = 0;
    unsigned u = 0;
    float f = 0;
    double d = 0;
    int16 h = 0;
    uint16 hu = 0;
    int64 ll = 0;
    char c = 0;
    switch (param % 4) {
    case 0:
      FUZZ_CHECK(buf.Scanf("%d %f %63s", &i, &f, text) <= 3);
      break;
    case 1:
      FUZZ_CHECK(buf.Scanf("%x%c%u", &u, &c, &u) <= 3);
      break;
    case 2:
      FUZZ_CHECK(buf.Scanf("%hd %hu %lf %lld %I64d", &h, &hu, &d, &ll, &ll) <= 5);
      break;
    default:
      FUZZ_CHECK(buf.Scanf("%%%i,%7s", &i, text) <= 2);
      break;
    }
    FUZZ_CHECK(FuzzIsTerminated(text, kTextSize) ||
               std::all_of(text, text + kTextSize, [](char ch) { return ch == 'x'; }));
    break;
  }
  case OP_GET:
    buf.Get(text, size);
    break;
  case OP_GET_UP_TO: {
    const int n = buf.GetUpTo(text, size);
    FUZZ_CHECK(n >= 0 && n <= size && n <= remaining);
    break;
  }
  case OP_PEEK: {
    const int offset = param % 8;
    const void *p = buf.PeekGet(size, offset);
    if (p) {
      FUZZ_CHECK(offset + size <= remaining);
      memcpy(text, p, size_t(size)); // the sanitizer checks that it is all there
    }
    buf.PeekStringMatch(offset, "//", 2);
    break;
  }
  case OP_SEEK: {
    const int offset = int(param % 64) - 16;
    buf.SeekGet(CUtlBuffer::SeekType_t(param / 64 % 3), offset);
    break;
  }
  default:
    FUZZ_CHECK(false);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t shape = in.Byte();
  const std::vector<FuzzStep> steps = FuzzTakeSteps(in);
  const std::vector<uint8_t> bytes = in.Rest();
  const bool bText = shape & 1;
  const int flags = (bText ? CUtlBuffer::TEXT_BUFFER : 0) | (shape & 2 ? CUtlBuffer::CONTAINS_CRLF : 0);

  CUtlBuffer owned(0, 0, flags);
  CUtlBuffer wrapped(bytes.data(), int(bytes.size()), flags | CUtlBuffer::READ_ONLY);
  CUtlBuffer &buf = shape & 8 ? owned : wrapped;
  if (shape & 8)
    owned.Put(bytes.data(), int(bytes.size()));
  if (!bText)
    buf.SetBigEndian(shape & 4);
  FUZZ_CHECK(buf.IsValid() && buf.TellMaxPut() == int(bytes.size()));

  for (const FuzzStep &s : steps) {
    const Op op = Op(s.op % OP_COUNT);
    const bool bWasValid = buf.IsValid();
    if (op > OP_DELIMITED_CHAR) {
      Exercise(buf, op, s.param);
    } else {
      const Value v = ReadValue(buf, op, s.param);
      if (!bWasValid)
        FUZZ_CHECK(v == Value{}); // failed reads yield zero and empty texts
      if (buf.IsValid()) {
        CUtlBuffer again(0, 0, flags);
        if (!bText)
          again.SetBigEndian(shape & 4);
        WriteValue(again, op, s.param, v);
        FUZZ_CHECK(again.IsValid());
        FUZZ_CHECK(ReadValue(again, op, s.param) == v);
        FUZZ_CHECK(again.IsValid());
      }
    }
    if (buf.IsValid())
      FUZZ_CHECK(buf.TellGet() >= 0 && buf.TellGet() <= buf.TellMaxPut());
    if (!bWasValid && op != OP_SEEK)
      FUZZ_CHECK(!buf.IsValid()); // only a seek clears the error
    FUZZ_CHECK(buf.TellMaxPut() == int(bytes.size()));
  }
  return 0;
}

// --- Seeds: data the buffer's own writers made, with steps that read it.

namespace {

std::vector<uint8_t> Seed(uint8_t shape, const std::vector<FuzzStep> &steps, const CUtlBuffer &data) {
  std::vector<uint8_t> out{shape, uint8_t(steps.size())};
  for (const FuzzStep &s : steps)
    out.insert(out.end(), {s.op, s.param});
  const uint8_t *p = static_cast<const uint8_t *>(data.Base());
  out.insert(out.end(), p, p + data.TellMaxPut());
  return out;
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  const uint8_t kText = 1, kBigEndian = 4, kOwned = 8;

  CUtlBuffer numbers(0, 0, CUtlBuffer::TEXT_BUFFER);
  numbers.Printf("%d %u ", -42, 4000000000u);
  numbers.PutFloat(3.14159f);
  numbers.PutChar(' ');
  numbers.PutDouble(-2.5e-300);
  numbers.Printf(" %lld 0x1F word\n", -9000000000ll);
  seeds.push_back({"text_numbers", Seed(kText,
                                        {{OP_INT, 0},
                                         {OP_UINT, 0},
                                         {OP_FLOAT, 0},
                                         {OP_DOUBLE, 0},
                                         {OP_INT64, 0},
                                         {OP_INTHEX, 0},
                                         {OP_STRING, 15},
                                         {OP_CHAR, 0}},
                                        numbers)});

  CUtlBuffer keys(0, 0, CUtlBuffer::TEXT_BUFFER);
  keys.PutString("// a comment line\n\"gameinfo\"\n{\n");
  keys.PushTab();
  keys.PutDelimitedString(GetCStringCharConversion(), "game");
  keys.PutChar(' ');
  keys.PutDelimitedString(GetCStringCharConversion(), "say \"hi\"\n\\");
  keys.PutString("\n");
  keys.PopTab();
  keys.PutString("}\n");
  seeds.push_back({"text_keys", Seed(kText | kOwned,
                                     {{OP_PARSE_BREAKS, 3},
                                      {OP_PARSE_BREAKS, 3},
                                      {OP_PARSE_BREAKS, 3},
                                      {OP_DELIMITED_STRING, 63},
                                      {OP_DELIMITED_STRING, 63},
                                      {OP_PARSE_BREAKS, 1},
                                      {OP_SEEK, 0},
                                      {OP_EAT_COMMENT, 0},
                                      {OP_PEEK_LENGTHS, 1},
                                      {OP_LINE, 63},
                                      {OP_TOKEN, 0},
                                      {OP_PARSE_DELIMITED, 1}},
                                     keys)});

  CUtlBuffer scan(0, 0, CUtlBuffer::TEXT_BUFFER);
  scan.PutString("12 0.5 name ff; 7 -3 65535 1e10 -5 6 %8,abcdefgh\r\n\"quoted\" [ block ] /* c */");
  seeds.push_back({"text_scan", Seed(kText | 2,
                                     {{OP_SCANF, 0},
                                      {OP_SCANF, 1},
                                      {OP_SCANF, 2},
                                      {OP_SCANF, 3},
                                      {OP_LINE, 10},
                                      {OP_DELIMITED_CHAR, 1},
                                      {OP_GET_UP_TO, 5},
                                      {OP_PARSE_DELIMITED, 2},
                                      {OP_PARSE_DELIMITED, 3},
                                      {OP_PEEK, 3}},
                                     scan)});

  for (const bool bBigEndian : {false, true}) {
    CUtlBuffer binary;
    binary.SetBigEndian(bBigEndian);
    binary.PutChar('Q');
    binary.PutUnsignedChar(200);
    binary.PutInt8(-3);
    binary.PutShort(-1234);
    binary.PutUnsignedShort(60000);
    binary.PutInt(-7);
    binary.PutUnsignedInt(0xcafef00d);
    binary.PutInt64(-1);
    binary.PutUnsignedInt64(0x0102030405060708ull);
    binary.PutFloat(-0.75f);
    binary.PutDouble(1e100);
    binary.PutString("binary string");
    binary.PutString("tail");
    seeds.push_back({bBigEndian ? "binary_big_endian" : "binary", Seed(bBigEndian ? kBigEndian : 0,
                                                                       {{OP_CHAR, 0},
                                                                        {OP_UCHAR, 0},
                                                                        {OP_INT8, 0},
                                                                        {OP_SHORT, 0},
                                                                        {OP_USHORT, 0},
                                                                        {OP_INT, 0},
                                                                        {OP_UINT, 0},
                                                                        {OP_INT64, 0},
                                                                        {OP_UINT64, 0},
                                                                        {OP_FLOAT, 0},
                                                                        {OP_DOUBLE, 0},
                                                                        {OP_STRING, 63},
                                                                        {OP_SEEK, 64 + 8},
                                                                        {OP_GET, 4},
                                                                        {OP_STRING, 2},
                                                                        {OP_INT, 0}},
                                                                       binary)});
  }
  return seeds;
}
