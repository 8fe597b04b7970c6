// A level's entity text (the server library's map entity reader): any
// bytes tokenize to terminated tokens of at most 2,047 characters, the
// block cursor counts as many pairs as it walks, and skipping a block ends
// inside the text.
#include "fuzz_support.h"
#include "mapentities/mapdata.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text = FuzzText(data, size);
  const char *pBegin = text.c_str();
  const char *pEnd = pBegin + text.size();
  char token[MAPKEY_MAXLENGTH], key[MAPKEY_MAXLENGTH], value[MAPKEY_MAXLENGTH];

  for (const char *p = MapEntity_ParseToken(pBegin, token); p; p = MapEntity_ParseToken(p, token)) {
    FUZZ_CHECK(p >= pBegin && p <= pEnd);
    FUZZ_CHECK(strlen(token) < size_t(MAPKEY_MAXLENGTH));
    if (strcmp(token, "{") != 0)
      continue;
    CEntityMapData block(p);
    int pairs = 0;
    for (bool bGot = block.GetFirstKey(key, value); bGot; bGot = block.GetNextKey(key, value)) {
      FUZZ_CHECK(strlen(key) < size_t(MAPKEY_MAXLENGTH) && strlen(value) < size_t(MAPKEY_MAXLENGTH));
      FUZZ_CHECK(block.CurrentBufferPosition() <= pEnd);
      ++pairs;
    }
    FUZZ_CHECK(block.GetNumberOfKeys() == pairs);
    block.ExtractValue("classname", value);
    const char *pAfter = MapEntity_SkipToEndOfEntity(p, token);
    FUZZ_CHECK(!pAfter || (pAfter > p && pAfter <= pEnd));
  }
  return 0;
}

// --- Seeds: entity texts as the map tools write them.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  const struct {
    const char *name;
    const char *text;
  } seeds[] = {
      {"world", "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"1\"\n}\n"},
      {"two-blocks", "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 32\"\n\"angles\" \"0 90 0\"\n}\n"
                     "{\n\"classname\" \"info_target\"\n\"targetname\" \"mover\"\n\"parentname\" \"door,hand\"\n}\n"},
      {"comment-breaks", "// header\n{ classname func_wall (x) 'y' \"spaced key  \" \"{ } in value\" }\n"},
      {"broken", "{ \"classname\" \"info_target\" \"dangling\" }\n{ \"key\""},
      {"nested", "{ \"a\" \"b\" { \"c\" \"d\" } }"},
  };
  std::vector<FuzzSeed> out;
  for (const auto &s : seeds)
    out.push_back({s.name, std::vector<uint8_t>(s.text, s.text + strlen(s.text))});
  return out;
}
