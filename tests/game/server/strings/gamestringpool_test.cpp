// The game string pool: pooled names compare by pointer whatever their case,
// the empty text is null, and removed texts stay readable until the level's
// end empties the pool.
#include "strings/gamestringpool.h"

#include "gamesystems/igamesystem.h"

#include <gtest/gtest.h>

namespace {

class GameStringPool : public ::testing::Test {
protected:
  // Each test starts from an empty pool, as after a level.
  void SetUp() override { GameStringSystem()->LevelShutdownPostEntity(); }
  void TearDown() override { GameStringSystem()->LevelShutdownPostEntity(); }
};

TEST_F(GameStringPool, EqualNamesShareOnePointerAndKeepTheFirstCase) {
  const string_t first = AllocPooledString("Door_1");
  const string_t again = AllocPooledString("door_1");
  EXPECT_EQ(first.ToCStr(), again.ToCStr());
  EXPECT_STREQ(STRING(again), "Door_1");

  char copy[] = "DOOR_1";
  EXPECT_EQ(FindPooledString(copy), first);
  EXPECT_NE(AllocPooledString("door_2"), first);
}

TEST_F(GameStringPool, EmptyTextIsNullAndFindNeverAdds) {
  EXPECT_FALSE(AllocPooledString("").ToCStr());
  EXPECT_FALSE(AllocPooledString(nullptr).ToCStr());
  EXPECT_STREQ(STRING(NULL_STRING), "");
  EXPECT_FALSE(FindPooledString("never_added").ToCStr());
  EXPECT_FALSE(FindPooledString("never_added").ToCStr());
  EXPECT_NE(AllocPooledString("never_added"), FindPooledString("other"));
}

TEST_F(GameStringPool, RemovedTextStaysReadableUntilLevelEnd) {
  const string_t name = AllocPooledString("relay");
  RemovePooledString("RELAY");
  EXPECT_FALSE(FindPooledString("relay").ToCStr());
  EXPECT_STREQ(STRING(name), "relay") << "entities may still hold the pointer";
  // Pooled again, it is a new text.
  EXPECT_STREQ(STRING(AllocPooledString("Relay")), "Relay");

  const unsigned int generation = GameStringPoolGeneration();
  GameStringSystem()->LevelShutdownPostEntity();
  EXPECT_EQ(GameStringPoolGeneration(), generation + 1);
  EXPECT_FALSE(FindPooledString("relay").ToCStr());
}

} // namespace
