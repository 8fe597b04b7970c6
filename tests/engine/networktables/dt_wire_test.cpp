// Golden bit streams written independently from the wire description
// (tests/wire/golden/dt_*.txt): each line is
//   <case name> <input...> <bit count> <hex bytes, LSB-first, last byte padded>
// The engine must write exactly those bits and read them back to the input.
// A missing file skips its test.
#include "dt_test_util.h"

#include "networktables/dt_delta.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

struct GoldenCase {
  std::string line;
  std::string name;
  std::map<std::string, std::string> options; // key=value inputs
  std::vector<std::string> values;            // bare inputs
  int bits = 0;
  std::vector<uint8> bytes;
};

bool ParseHex(const std::string &hex, std::vector<uint8> &out) {
  if (hex.size() % 2)
    return false;
  for (size_t i = 0; i < hex.size(); i += 2)
    out.push_back(uint8(strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  return true;
}

// A missing golden file fails the test: without it nothing is checked.
bool LoadGolden(const char *pFile, std::vector<GoldenCase> &cases) {
  std::ifstream in(std::string(QUARN_SOURCE_DIR) + "/tests/wire/golden/" + pFile);
  if (!in) {
    ADD_FAILURE() << "tests/wire/golden/" << pFile << " is missing";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;)
      tokens.push_back(w);
    GoldenCase c;
    c.line = line;
    if (tokens.size() < 3) {
      ADD_FAILURE() << "unreadable golden line: " << line;
      continue;
    }
    c.name = tokens[0];
    const size_t nTokens = tokens.size();
    // The hex field may be absent for an empty stream.
    size_t bitsAt = nTokens - 2;
    if (!ParseHex(tokens[nTokens - 1], c.bytes) || tokens[nTokens - 1].empty())
      bitsAt = nTokens - 1;
    c.bits = atoi(tokens[bitsAt].c_str());
    for (size_t i = 1; i < bitsAt; ++i) {
      std::istringstream parts(tokens[i]);
      const size_t eq = tokens[i].find('=');
      if (eq != std::string::npos && tokens[i].find(',') == std::string::npos) {
        c.options[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
      } else if (eq != std::string::npos) { // k=v,k=v
        for (std::string part; std::getline(parts, part, ',');) {
          const size_t e = part.find('=');
          c.options[part.substr(0, e)] = e == std::string::npos ? "1" : part.substr(e + 1);
        }
      } else {
        c.values.push_back(tokens[i]);
      }
    }
    cases.push_back(c);
  }
  return true;
}

std::vector<uint8> Padded(const std::vector<uint8> &bytes, int bits) {
  std::vector<uint8> out(bytes.begin(),
                         bytes.begin() + std::min<size_t>(bytes.size(), size_t((bits + 7) / 8)));
  if (bits & 7)
    out.back() &= uint8((1 << (bits & 7)) - 1);
  return out;
}

void ExpectBits(const GoldenCase &c, const uint8 *pData, int bits) {
  EXPECT_EQ(bits, c.bits) << c.line;
  EXPECT_EQ(Padded(std::vector<uint8>(pData, pData + (bits + 7) / 8), bits), Padded(c.bytes, c.bits))
      << c.line;
}

std::vector<int> IndexList(const GoldenCase &c) {
  std::vector<int> indices;
  for (const std::string &v : c.values) {
    std::istringstream parts(v);
    for (std::string part; std::getline(parts, part, ',');)
      if (!part.empty() && part != "-")
        indices.push_back(atoi(part.c_str()));
  }
  return indices;
}

// Costs of the index forms, and the old form read by a current reader.
TEST(DtIndexStream, GapsCostWhatTheirFormSays) {
  struct Case {
    bool bShort;
    std::vector<int> indices;
    int bits;
  } cases[] = {
      {true, {}, 17},
      {false, {}, 15},
      {true, {0, 1, 2}, 1 + 3 + 16},
      {true, {0, 1, 2, 10}, 1 + 3 + 5 + 16},
      {true, {0, 1, 2, 10, 50}, 1 + 3 + 5 + 2 + 9 + 16},
      {false, {0, 40, 200, 4000}, 1 + 7 + 9 + 11 + 14 + 14},
      {true, {4094}, 1 + 2 + 14 + 16},
  };
  for (const Case &c : cases) {
    uint8 buf[64] = {};
    bf_write out(buf, sizeof(buf));
    CPropIndexWriter writer(&out, c.bShort);
    for (int i : c.indices)
      writer.WriteIndex(i);
    writer.Finish();
    EXPECT_EQ(out.GetNumBitsWritten(), c.bits);
    bf_read in(buf, sizeof(buf), out.GetNumBitsWritten());
    CPropIndexReader reader(&in);
    std::vector<int> read;
    for (int i = reader.ReadNextIndex(); i >= 0; i = reader.ReadNextIndex())
      read.push_back(i);
    EXPECT_EQ(read, c.indices);
    EXPECT_TRUE(reader.IsFinished());
    EXPECT_EQ(in.GetNumBitsRead(), c.bits);
  }
  // A 3-bit short gap of 0 is read as d = 0.
  uint8 zeroGap[4] = {0x1 | 0x0 << 1 | 0x1 << 2}; // mode 1, then 0, 1, 000
  bf_read in(zeroGap, 4);
  CPropIndexReader reader(&in);
  EXPECT_EQ(reader.ReadNextIndex(), 0);
}

TEST(DtWireGolden, PropertyIndexStreams) {
  std::vector<GoldenCase> cases;
  if (!LoadGolden("dt_index.txt", cases))
    return;
  for (const GoldenCase &c : cases) {
    const bool bShort = c.options.count("mode") ? c.options.at("mode") != "0" : true;
    const std::vector<int> indices = IndexList(c);
    uint8 buf[4096] = {};
    bf_write out(buf, sizeof(buf));
    CPropIndexWriter writer(&out, bShort);
    for (int i : indices)
      writer.WriteIndex(i);
    writer.Finish();
    ExpectBits(c, buf, out.GetNumBitsWritten());

    std::vector<uint8> golden = c.bytes;
    golden.resize(golden.size() + 4);
    bf_read in(golden.data(), int(golden.size()), c.bits);
    CPropIndexReader reader(&in);
    std::vector<int> read;
    for (int i = reader.ReadNextIndex(); i >= 0; i = reader.ReadNextIndex())
      read.push_back(i);
    EXPECT_EQ(read, indices) << c.line;
    EXPECT_EQ(in.GetNumBitsRead(), c.bits) << c.line;
  }
}

// One float property per case: the options choose its form.
SendProp GoldenFloatProp(const GoldenCase &c, int defaultFlags) {
  static const std::map<std::string, int> kinds = {
      {"coord", SPROP_COORDINATE},         {"mp", SPROP_COORDINATE_MP},   {"mp_low", SPROP_COORDINATE_MP_LOW},
      {"mp_int", SPROP_COORDINATE_MP_INT}, {"cell", SPROP_CELLCOORD},     {"cell_low", SPROP_CELLCOORD_LOW},
      {"cell_int", SPROP_CELLCOORD_INT},   {"normal", SPROP_UNIT_NORMAL}, {"raw", SPROP_RAWBITS}};
  static const std::map<std::string, int> bounded = {
      {"full", SPROP_COORDINATE_MP}, {"low", SPROP_COORDINATE_MP_LOW}, {"int", SPROP_COORDINATE_MP_INT}};
  int flags = defaultFlags;
  if (c.options.count("kind") && kinds.count(c.options.at("kind")))
    flags = kinds.at(c.options.at("kind"));
  if (c.options.count("mp") && bounded.count(c.options.at("mp")))
    flags = bounded.at(c.options.at("mp"));
  const int bits = c.options.count("bits") ? atoi(c.options.at("bits").c_str()) : 0;
  return DtProp(DPT_Float, c.name.c_str(), bits, flags);
}

// Writing must give the golden bits; reading them must take exactly those
// bits and give back the input within the form's resolution (nRead).
void CheckValueCases(
    const std::vector<GoldenCase> &cases, const std::function<SendProp(const GoldenCase &)> &make,
    const std::function<DVariant(const std::string &)> &value,
    const std::function<void(const GoldenCase &, const DVariant &in, const DVariant &read)> &check) {
  for (const GoldenCase &c : cases) {
    // The value is the bare input or the "value=" option.
    if (c.values.size() + c.options.count("value") != 1) {
      ADD_FAILURE() << "expected one input value: " << c.line;
      continue;
    }
    const SendProp prop = make(c);
    const DVariant input = value(c.values.empty() ? c.options.at("value") : c.values[0]);
    const EncodedValue enc = DtEncode(prop, input);
    ExpectBits(c, enc.bytes.data(), enc.bits);
    EncodedValue golden;
    golden.bytes = c.bytes;
    golden.bytes.resize(golden.bytes.size() + 8);
    golden.bits = c.bits;
    check(c, input, DtDecode(prop, golden));
  }
}

DVariant ParseFloat(const std::string &s) { return DVariant(strtof(s.c_str(), nullptr)); }

TEST(DtWireGolden, CoordinatesAndNormals) {
  for (auto [file, flags] :
       {std::pair{"dt_coord.txt", SPROP_COORDINATE}, {"dt_normal.txt", SPROP_UNIT_NORMAL}}) {
    std::vector<GoldenCase> cases;
    if (!LoadGolden(file, cases))
      continue;
    CheckValueCases(
        cases, [flags = flags](const GoldenCase &c) { return GoldenFloatProp(c, flags); }, ParseFloat,
        [flags = flags](const GoldenCase &c, const DVariant &in, const DVariant &read) {
          float expected = in.m_Float, resolution = 1.0f / 32;
          if (flags == SPROP_UNIT_NORMAL) {
            expected = std::clamp(expected, -1.0f, 1.0f);
            resolution = 1.0f / 2047;
          } else if (c.options.count("mp") && c.options.at("mp") == "low") {
            resolution = 1.0f / 8;
          } else if (c.options.count("mp") && c.options.at("mp") == "int") {
            resolution = 1.0f;
          }
          EXPECT_LE(std::fabs(read.m_Float - expected), resolution * 1.001f) << c.line;
        });
  }
}

TEST(DtWireGolden, Integers) {
  std::vector<GoldenCase> cases;
  if (!LoadGolden("dt_int.txt", cases))
    return;
  CheckValueCases(
      cases,
      [](const GoldenCase &c) {
        const int bits = c.options.count("bits") ? atoi(c.options.at("bits").c_str()) : 32;
        const bool bUnsigned = (c.options.count("unsigned") && c.options.at("unsigned") != "0") ||
                               (c.options.count("signed") && c.options.at("signed") == "0");
        return DtProp(bits > 32 ? DPT_Int64 : DPT_Int, c.name.c_str(), bits, bUnsigned ? SPROP_UNSIGNED : 0);
      },
      [](const std::string &s) {
        DVariant v;
        v.m_Int64 = strtoll(s.c_str(), nullptr, 0);
        return v;
      },
      [](const GoldenCase &c, const DVariant &in, const DVariant &read) {
        // What was read writes the same bits again (values outside the field
        // keep only their low bits).
        const SendProp prop =
            DtProp(read.m_Type, c.name.c_str(), atoi(c.options.at("bits").c_str()),
                   c.options.count("signed") && c.options.at("signed") == "0" ? SPROP_UNSIGNED : 0);
        const EncodedValue again = DtEncode(prop, read);
        ExpectBits(c, again.bytes.data(), again.bits);
      });
}

} // namespace
