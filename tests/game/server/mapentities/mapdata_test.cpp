// The entity text reader: tokens, comments and quotes, and the block cursor
// with its warnings on broken blocks; any bytes end cleanly.
#include "mapentities/mapdata.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const char *pText) {
  std::vector<std::string> tokens;
  char token[MAPKEY_MAXLENGTH];
  for (const char *p = MapEntity_ParseToken(pText, token); p; p = MapEntity_ParseToken(p, token))
    tokens.push_back(token);
  return tokens;
}

TEST(MapData, Tokens) {
  const struct {
    const char *pText;
    std::vector<std::string> tokens;
  } kCases[] = {
      {"", {}},
      {"  \t\n ", {}},
      {"{\"classname\" \"worldspawn\"}", {"{", "classname", "worldspawn", "}"}},
      {"key(value)'x'", {"key", "(", "value", ")", "'", "x", "'"}},
      {"\"a { b } c\" d", {"a { b } c", "d"}},
      {"a // comment } {\nb", {"a", "b"}},
      {"\"unterminated text", {"unterminated text"}},
      {"\"\"", {""}},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(Tokens(c.pText), c.tokens) << c.pText;

  // A token keeps at most 2,047 characters; the rest is skipped.
  const std::string longText = std::string(3000, 'x') + " y";
  const std::vector<std::string> tokens = Tokens(longText.c_str());
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].size(), size_t(MAPKEY_MAXLENGTH - 1));
  EXPECT_EQ(tokens[1], "y");
}

TEST(MapData, BlockCursor) {
  const char *pBlock = "\"origin  \" \"1 2 3\" \"targetname\" \"door\" \"targetname\" \"again\" } \"next\" \"x\"";
  CEntityMapData data(pBlock);
  char key[MAPKEY_MAXLENGTH], value[MAPKEY_MAXLENGTH];
  EXPECT_EQ(data.GetNumberOfKeys(), 3);
  ASSERT_TRUE(data.GetFirstKey(key, value));
  EXPECT_STREQ(key, "origin") << "trailing spaces are cut off a key";
  EXPECT_TRUE(data.ExtractValue("targetname", value));
  EXPECT_STREQ(value, "door");
  EXPECT_TRUE(data.ExtractValue("origin", value));
  EXPECT_FALSE(data.ExtractValue("next", value)) << "the search ends at the block's brace";
  EXPECT_FALSE(data.ExtractValue("TargetName", value)) << "keys compare with case";

  // Broken blocks end the pairs.
  for (const char *pBroken : {"\"key\" }", "\"key\" \"value\" \"dangling\"", "\"key\""}) {
    CEntityMapData broken(pBroken);
    int pairs = 0;
    for (bool bGot = broken.GetFirstKey(key, value); bGot; bGot = broken.GetNextKey(key, value))
      ++pairs;
    EXPECT_LE(pairs, 1) << pBroken;
  }
}

TEST(MapData, SkipToEndCountsNestedBlocks) {
  char token[MAPKEY_MAXLENGTH];
  const char *pText = "\"a\" \"b\" { \"c\" \"d\" } } tail";
  const char *pAfter = MapEntity_SkipToEndOfEntity(pText, token);
  ASSERT_NE(pAfter, nullptr);
  EXPECT_STREQ(pAfter, " tail");
  EXPECT_EQ(MapEntity_SkipToEndOfEntity("\"a\" { }", token), nullptr);
}

TEST(MapData, AnyBytesEndCleanly) {
  std::mt19937 random(27);
  char key[MAPKEY_MAXLENGTH], value[MAPKEY_MAXLENGTH], token[MAPKEY_MAXLENGTH];
  const std::string sample = "{ \"classname\" \"worldspawn\" \"origin\" \"0 0 0\" } // c\n{ \"a\" \"b\" }";
  for (int round = 0; round < 2000; ++round) {
    std::string text = sample.substr(0, random() % (sample.size() + 1));
    for (int i = int(random() % 8); i > 0; --i)
      text.push_back(char(random() % 256));
    for (const char *p = MapEntity_ParseToken(text.c_str(), token); p; p = MapEntity_ParseToken(p, token)) {
      CEntityMapData data(p);
      data.GetNumberOfKeys();
      data.ExtractValue("classname", value);
      for (bool bGot = data.GetFirstKey(key, value); bGot; bGot = data.GetNextKey(key, value)) {
      }
      MapEntity_SkipToEndOfEntity(p, token);
    }
  }
}

} // namespace
