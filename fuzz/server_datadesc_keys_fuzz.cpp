// Map keys from a level's entity text applied to described fields (the
// server library's key parser): any value text of any field type parses
// without reading or writing outside the field, and what reads back as text
// parses to a value that reads back the same, after one round trip.
#include "datadesc/datadesc.h"
#include "fuzz_support.h"
#include "saverestore/datadesc_keys.h"
#include "saverestore/saverestore_ops.h"
#include "gamesystems/igamesystem.h"
#include "strings/gamestringpool.h"

#include <string>

namespace {

// Takes any text; keeps its length.
class CLengthOps final : public CDefSaveRestoreOps {
public:
  bool Parse(const SaveRestoreFieldInfo_t &info, const char *szValue) override {
    *static_cast<int *>(info.pField) = int(strlen(szValue));
    return true;
  }
};
CLengthOps g_LengthOps;

struct Inner {
  DECLARE_SIMPLE_DATADESC();
  unsigned char m_nSolid;
};

// One keyed field of every type the parser converts.
struct Keyed {
  DECLARE_SIMPLE_DATADESC();
  float m_flFloat;
  string_t m_iszString;
  float m_vecVector[3];
  int m_iInteger;
  bool m_bBoolean;
  short m_nShort;
  char m_nCharacter;
  unsigned char m_clrColor[4];
  int m_nCustom;
  float m_flTime;
  int m_nTick;
  string_t m_iszModel;
  string_t m_iszSound;
  float m_vecPosition[3];
  float m_VMatrix[16];
  float m_Matrix3x4[12];
  Inner m_Inner;
  int m_hHandle; // no text form: the parser reports it and goes on
};

} // namespace

BEGIN_SIMPLE_DATADESC(Inner)
DEFINE_KEYFIELD(m_nSolid, FIELD_CHARACTER, "solid"),
END_DATADESC()

BEGIN_SIMPLE_DATADESC(Keyed)
DEFINE_KEYFIELD(m_flFloat, FIELD_FLOAT, "float"), DEFINE_KEYFIELD(m_iszString, FIELD_STRING, "string"),
    DEFINE_KEYFIELD(m_vecVector, FIELD_VECTOR, "vector"), DEFINE_KEYFIELD(m_iInteger, FIELD_INTEGER, "integer"),
    DEFINE_KEYFIELD(m_bBoolean, FIELD_BOOLEAN, "boolean"), DEFINE_KEYFIELD(m_nShort, FIELD_SHORT, "short"),
    DEFINE_KEYFIELD(m_nCharacter, FIELD_CHARACTER, "character"),
    DEFINE_KEYFIELD(m_clrColor, FIELD_COLOR32, "color"),
    DEFINE_CUSTOM_KEYFIELD(m_nCustom, &g_LengthOps, "custom"), DEFINE_KEYFIELD(m_flTime, FIELD_TIME, "time"),
    DEFINE_KEYFIELD(m_nTick, FIELD_TICK, "tick"), DEFINE_KEYFIELD(m_iszModel, FIELD_MODELNAME, "model"),
    DEFINE_KEYFIELD(m_iszSound, FIELD_SOUNDNAME, "sound"),
    DEFINE_KEYFIELD(m_vecPosition, FIELD_POSITION_VECTOR, "position"),
    DEFINE_KEYFIELD(m_VMatrix, FIELD_VMATRIX, "vmatrix"),
    DEFINE_KEYFIELD(m_Matrix3x4, FIELD_MATRIX3X4_WORLDSPACE, "matrix"), DEFINE_EMBEDDED(m_Inner),
    DEFINE_KEYFIELD(m_hHandle, FIELD_EHANDLE, "handle"),
END_DATADESC()

namespace {

const char *const kKeys[] = {"float", "string", "vector", "integer", "boolean", "short", "character", "color",
                             "custom", "time", "tick", "model", "sound", "position", "vmatrix", "matrix",
                             "solid", "handle", "HANDLE", "nokey"};
constexpr int NUM_KEYS = int(sizeof(kKeys) / sizeof(kKeys[0]));

std::string Read(const Keyed &object, const char *key, int size) {
  std::vector<char> text(size_t(size) + 1, '\x7f');
  if (!ReadKeyFromDataMap(&object, &Keyed::m_DataMap, key, text.data(), size))
    return "<none>";
  FUZZ_CHECK(FuzzIsTerminated(text.data(), size));
  FUZZ_CHECK(text[size_t(size)] == '\x7f'); // nothing written past the buffer
  return text.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const char *key = kKeys[in.Byte() % NUM_KEYS];
  const int readSize = 1 + in.Byte() % 300;
  const std::vector<uint8_t> rest = in.Rest();
  const std::string value = FuzzText(rest.data(), rest.size());

  Keyed object = {};
  const bool bTaken = ParseKeyIntoDataMap(&object, &Keyed::m_DataMap, key, value.c_str());
  FUZZ_CHECK(bTaken == (strcmp(key, "nokey") != 0 && strcmp(key, "handle") != 0 && strcmp(key, "HANDLE") != 0));

  // A second round trip through the text form changes nothing.
  const std::string first = Read(object, key, 512);
  if (first == "<none>") {
    GameStringSystem()->LevelShutdownPostEntity();
    return 0;
  }
  ParseKeyIntoDataMap(&object, &Keyed::m_DataMap, key, first.c_str());
  const std::string second = Read(object, key, 512);
  ParseKeyIntoDataMap(&object, &Keyed::m_DataMap, key, second.c_str());
  FUZZ_CHECK(Read(object, key, 512) == second);
  Read(object, key, readSize); // a short buffer is cut, never overrun
  GameStringSystem()->LevelShutdownPostEntity(); // the pool empties as after a level
  return 0;
}

// --- Seeds: values as map files give them, one per field type.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  struct Seed {
    const char *name;
    uint8_t key;
    const char *value;
  } seeds[] = {
      {"float", 0, "2.5"},          {"string", 1, "door_1"},         {"vector", 2, "1 -2.5 3e2"},
      {"integer", 3, "-42"},        {"boolean", 4, "1"},             {"short", 5, "70000"},
      {"character", 6, "300"},      {"color", 7, "255 128 0 200"},   {"color-short", 7, "10 20"},
      {"custom", 8, "target,Kill,,0,-1"}, {"time", 9, "0x10"},       {"model", 11, "models/box.mdl"},
      {"vmatrix", 14, "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"}, {"matrix", 15, "1 2 3"},
      {"solid", 16, "2"},           {"handle", 17, "7"},             {"blanks", 2, " \t 4\n5 "},
  };
  std::vector<FuzzSeed> out;
  for (const Seed &s : seeds) {
    std::vector<uint8_t> bytes = {s.key, 64};
    bytes.insert(bytes.end(), s.value, s.value + strlen(s.value));
    out.push_back({s.name, bytes});
  }
  return out;
}
