// The description language: the box room's statements as read, a table of
// faults with their messages, and truncated and random text that must only
// ever be refused.
#include "mapwrite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

std::string BoxRoomText() {
  std::ifstream in(std::string(QUARN_SOURCE_DIR) + "/content/src/maps/boxroom.map", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MapDescription, TheBoxRoomReadsAsWritten) {
  mapwrite::MapDescription desc;
  std::string error;
  ASSERT_TRUE(mapwrite::ParseMapDescription(BoxRoomText(), desc, error)) << error;
  EXPECT_EQ(desc.name, "boxroom");
  EXPECT_EQ(desc.version, 21);
  EXPECT_EQ(desc.sky, "sky_marrowfen");
  EXPECT_EQ(desc.luxel, 16);
  EXPECT_EQ(desc.ambient[2], 24);
  ASSERT_EQ(desc.rooms.size(), 1u);
  EXPECT_EQ(desc.rooms[0].interior.mins[0], -512);
  EXPECT_EQ(desc.rooms[0].interior.maxs[2], 256);
  EXPECT_EQ(desc.rooms[0].ceiling, "marrowfen/ceil01");
  ASSERT_EQ(desc.brushes.size(), 2u);
  EXPECT_EQ(desc.brushes[1].material, "marrowfen/crate01");
  ASSERT_EQ(desc.lights.size(), 1u);
  EXPECT_EQ(desc.lights[0].origin[2], 200.0f);
  EXPECT_EQ(desc.lights[0].brightness, 300.0f);
  EXPECT_EQ(desc.lights[0].attenuation[2], 1.0f);
  ASSERT_EQ(desc.entities.size(), 3u);
  EXPECT_EQ(desc.entities[0].keys[0], mapwrite::KeyValue("origin", "-256 0 16"));
  EXPECT_EQ(desc.entities[1].classname, "func_door");
  ASSERT_EQ(desc.entities[1].brushes.size(), 1u);
  EXPECT_EQ(desc.entities[1].brushes[0].box.mins[0], 448);
  EXPECT_EQ(desc.entities[2].keys[0], mapwrite::KeyValue("OnMapSpawn", "door1,Open,,2,-1"));
}

TEST(MapDescription, FaultsAreRefusedWithTheirLine) {
  const std::string room = "room 0 0 0 64 64 64 floor=f wall=w ceiling=c\n";
  const struct {
    std::string text;
    const char *error;
  } cases[] = {
      {"", "line 1: no \"map\" statement"},
      {"map a\nmap b\n", "line 2: a second \"map\" statement"},
      {"map a 18\n", "line 1: version 18 outside 19..21"},
      {"map a 22\n", "line 1: version 22 outside 19..21"},
      {"map a/b\n", "bad map name"},
      {"map a\nrooms 0\n", "line 2: unknown statement \"rooms\""},
      {"map a\n}\n", "unknown statement \"}\""},
      {"map a\nroom 0 0 0 64 64 64 floor=f wall=w\n", "needs floor=, wall= and ceiling="},
      {"map a\nroom 0 0 0 64 64 64 floor=f wall=w ceiling=c lava=l\n", "a room has no \"lava\""},
      {"map a\nroom 0 0 0 64 64 60 floor=f wall=w ceiling=c\n", "60 is not on the 16-unit grid"},
      {"map a\nbrush 64 0 0 0 64 64 m\n", "minimum is not below its maximum"},
      {"map a\nbrush 0 0 0 64 64 32768 m\n", "coordinate 32768 outside"},
      {"map a\nbrush 0 0 0 64 64 x m\n", "bad coordinate \"x\""},
      {"map a\nbrush 0 0 0 64 64 64\n", "missing material"},
      {"map a\nluxel 32\n", "luxel size 32 outside 16..16"},
      {"map a\nlight 0 0 0 255 256 0 1\n", "colour 256 outside 0..255"},
      {"map a\nlight 0 0 0 1 1 1 -1\n", "negative brightness"},
      {"map a\nlight 0 0 nan 1 1 1 1\n", "bad light origin"},
      {"map a\nlight 0 0 0 1 1 1 1 atten=1,2\n", "three numbers c,l,q"},
      {"map a\nlight 0 0 0 1 1 1 1 atten=0,0,0\n", "all zeros"},
      {"map a\nentity worldspawn\n", "worldspawn is written by the generator"},
      {"map a\nentity x model=*2\n", "\"model\" is written by the generator"},
      {"map a\nentity x k=\"v\n", "line 2: unterminated quote"},
      {"map a\nentity x {\n  light 0 0 0 1 1 1 1\n}\n", "line 3: only brushes belong"},
      {"map a\nentity x {\n brush 0 0 0 16 16 16 m\n", "end of text inside the block of entity x"},
      {"map a\nsky \x01\n", "line 2: control character"},
      {"map a\n" + room + "brush 0 0 0 16 16 16 m=n\n", "bad material"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    mapwrite::MapDescription desc;
    std::string error;
    EXPECT_FALSE(mapwrite::ParseMapDescription(c.text, desc, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  mapwrite::BspImage image;
  std::string error;
  EXPECT_FALSE(mapwrite::BuildMapFromText("map a\n", image, error));
  EXPECT_EQ(error, "a map needs at least one room");
  EXPECT_TRUE(mapwrite::BuildMapFromText("map a\n" + room, image, error)) << error;
}

TEST(MapDescription, StatementsShareLinesAndCommentsEndThem) {
  mapwrite::MapDescription desc;
  std::string error;
  ASSERT_TRUE(mapwrite::ParseMapDescription(
      "map a 19 sky s # sky x\nluxel 16 ambient 1 2 3\nentity e k=\"a # b\" { brush 0 0 0 16 16 16 m } "
      "entity f\n",
      desc, error))
      << error;
  EXPECT_EQ(desc.version, 19);
  EXPECT_EQ(desc.sky, "s");
  EXPECT_EQ(desc.ambient[1], 2);
  ASSERT_EQ(desc.entities.size(), 2u);
  EXPECT_EQ(desc.entities[0].keys[0].second, "a # b");
  EXPECT_EQ(desc.entities[0].brushes.size(), 1u);
  EXPECT_EQ(desc.entities[1].classname, "f");
}

// Whatever the bytes, the generator answers with a map or a message.
void BuildAnything(const std::string &text) {
  mapwrite::BspImage image;
  std::string error;
  if (!mapwrite::BuildMapFromText(text, image, error))
    EXPECT_FALSE(error.empty());
  else
    EXPECT_FALSE(mapwrite::WriteBsp(image).empty());
}

TEST(MapDescription, TruncatedAndRandomTextIsOnlyEverRefused) {
  const std::string text = BoxRoomText();
  for (size_t n = 0; n <= text.size(); n += 7)
    BuildAnything(text.substr(0, n));
  std::mt19937 rng(21);
  for (int round = 0; round < 300; ++round) {
    std::string mutated = text;
    const int edits = 1 + int(rng() % 8);
    for (int e = 0; e < edits; ++e)
      mutated[rng() % mutated.size()] = char(rng() % 128);
    BuildAnything(mutated);
    std::string noise(rng() % 200, '\0');
    for (char &c : noise)
      c = char(rng() % 256);
    BuildAnything(noise);
  }
}

} // namespace
