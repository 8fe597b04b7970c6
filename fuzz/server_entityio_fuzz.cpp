// Entity I/O texts from a level's entity text: an output key's connection
// ("target,input,parameter,delay,times", or with escape characters) and a
// value converted to each type an input declares. Any text parses; the
// fields keep their limits, and the parsed connection written back with
// the escape separator parses to the same connection.
#include "entityio/entityoutput.h"
#include "entityio/variant_t.h"
#include "fuzz_support.h"
#include "gamesystems/igamesystem.h"
#include "strings/gamestringpool.h"

#include <cstring>
#include <string>

namespace {

const fieldtype_t kTypes[] = {FIELD_VOID,    FIELD_FLOAT,   FIELD_STRING,  FIELD_VECTOR, FIELD_INTEGER,
                              FIELD_BOOLEAN, FIELD_COLOR32, FIELD_EHANDLE, FIELD_INPUT,  FIELD_SHORT};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const fieldtype_t type = kTypes[in.Byte() % (sizeof(kTypes) / sizeof(kTypes[0]))];
  const std::vector<uint8_t> rest = in.Rest();
  const std::string text = FuzzText(rest.data(), rest.size());

  {
    CEventAction action(text.c_str());
    FUZZ_CHECK(strlen(STRING(action.m_iTarget)) <= 255);
    FUZZ_CHECK(strlen(STRING(action.m_iTargetInput)) <= 255 && STRING(action.m_iTargetInput)[0]);
    FUZZ_CHECK(strlen(STRING(action.m_iParameter)) <= 255);
    FUZZ_CHECK(action.m_nTimesToFire != 0);

    const std::string again = std::string(STRING(action.m_iTarget)) + '\x1b' + STRING(action.m_iTargetInput) +
                              '\x1b' + STRING(action.m_iParameter) + '\x1b' + '\x1b' +
                              std::to_string(action.m_nTimesToFire);
    CEventAction reparsed(again.c_str());
    FUZZ_CHECK(reparsed.m_iTarget == action.m_iTarget);
    FUZZ_CHECK(reparsed.m_iTargetInput == action.m_iTargetInput);
    FUZZ_CHECK(reparsed.m_iParameter == action.m_iParameter);
    FUZZ_CHECK(reparsed.m_nTimesToFire == action.m_nTimesToFire);
  }

  variant_t value;
  value.SetString(AllocPooledString(text.c_str()));
  const bool ok = value.Convert(type);
  FUZZ_CHECK(ok == (type != FIELD_SHORT));
  const char *pText = value.String();
  FUZZ_CHECK(strlen(pText) < 512 || type == FIELD_STRING || type == FIELD_INPUT || type == FIELD_SHORT);
  GameStringSystem()->LevelShutdownPostEntity();
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  struct Seed {
    const char *name;
    uint8_t type;
    const char *text;
  } seeds[] = {
      {"door", 0, "door1,Open,,2,-1"},
      {"parameter", 2, "relay,SetText,hello world,0.5,1"},
      {"escape", 2,
       "a\x1bIn\x1bx,y,z\x1b"
       "3\x1b"
       "1"},
      {"vector", 3, "[1 2 3]"},
      {"color", 6, "255 0 0"},
      {"extra-fields", 4, "a,b,c,1,2,3,4"},
      {"empty", 1, ""},
  };
  std::vector<FuzzSeed> out;
  for (const Seed &s : seeds) {
    std::vector<uint8_t> bytes = {s.type};
    bytes.insert(bytes.end(), s.text, s.text + strlen(s.text));
    out.push_back({s.name, bytes});
  }
  return out;
}
