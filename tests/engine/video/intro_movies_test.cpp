// Choosing and reading the intro movie lists, skip keys and letter-boxing.
#include "engine/console/console_fixture.h"
#include "video/intro_movies.h"

#include "basis0/icommandline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IntroMoviesTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    m_Saved = CommandLine()->GetCmdLine();
  }
  void TearDown() override {
    CommandLine()->CreateCmdLine(m_Saved.c_str());
    EngineCommandTest::TearDown();
  }
  std::string m_Saved;
};

TEST_F(IntroMoviesTest, ListChoiceAndCancelOptions) {
  const struct {
    const char *m_pCommandLine;
    bool m_bHealthWarning;
    const char *m_pList; // null: cancelled
  } cases[] = {
      {"game.x86_64", false, "media/startupvids.txt"},
      {"game.x86_64 -novid", false, nullptr},
      {"game.x86_64 -toconsole", false, nullptr},
      {"game.x86_64 -novid", true, "media/startupvids.txt"}, // the health warning always plays
      {"game.x86_64 -dev -recapvid", false, "media/RecapVids.txt"},
      {"game.x86_64 -novid -endgamevid", false, "media/EndGameVids.txt"},
  };
  for (const auto &c : cases) {
    CommandLine()->CreateCmdLine(c.m_pCommandLine);
    if (c.m_bHealthWarning)
      WriteGameFile("media/HealthWarning.txt", "");
    const char *pList = IntroMovies_ChooseList();
    EXPECT_STREQ(pList, c.m_pList) << c.m_pCommandLine << " " << c.m_bHealthWarning;
    if (c.m_bHealthWarning)
      g_pFullFileSystem->RemoveFile("media/HealthWarning.txt", "GAME");
  }
}

TEST_F(IntroMoviesTest, EndGameMoviesStopTheMapFromStarting) {
  CommandLine()->CreateCmdLine("game.x86_64 -endgamevid +map harbour +load save1 -w 640");
  IntroMovies_ChooseList();
  EXPECT_EQ(CommandLine()->FindParm("+map"), 0);
  EXPECT_EQ(CommandLine()->FindParm("+load"), 0);
  EXPECT_NE(CommandLine()->FindParm("-w"), 0);
  EXPECT_EQ(std::string(CommandLine()->GetCmdLine()).find("harbour"), std::string::npos);

  // The headless-free path: playing the intro walks the list without a
  // decoder and returns.
  WriteGameFile("media/EndGameVids.txt", "credits.bik\n");
  IntroMovies_PlayIntro();
}

TEST_F(IntroMoviesTest, ListFileTokensAndSkippedNames) {
  WriteGameFile("media/startupvids.txt",
                "// the start-up list\nvalve.bik \"media/with space.bik\"\n  ratingboard_ESRB.bik\tlast.bik");
  CUtlVector<CUtlString> names;
  IntroMovies_ReadList("media/startupvids.txt", names);
  ASSERT_EQ(names.Count(), 4);
  EXPECT_STREQ(names[0].Get(), "valve.bik");
  EXPECT_STREQ(names[1].Get(), "media/with space.bik");
  EXPECT_STREQ(names[3].Get(), "last.bik");
  EXPECT_TRUE(IntroMovies_IsPlayable(names[0].Get()));
  EXPECT_FALSE(IntroMovies_IsPlayable(names[2].Get()));
  EXPECT_FALSE(IntroMovies_IsPlayable("x/RatingBoard.bik"));
  EXPECT_FALSE(IntroMovies_IsPlayable(""));
  EXPECT_FALSE(IntroMovies_IsPlayable(nullptr));

  CUtlVector<CUtlString> none;
  IntroMovies_ReadList("media/missing.txt", none);
  EXPECT_EQ(none.Count(), 0);
  // A name longer than a path is cut, never overrun.
  WriteGameFile("media/long.txt", std::string(600, 'a'));
  IntroMovies_ReadList("media/long.txt", none);
  ASSERT_GE(none.Count(), 1);
  EXPECT_LE(none[0].Length(), 259);
}

TEST(IntroMovieSkip, HeldEscapeArmsOnlyAfterRelease) {
  CMovieSkipGate held(true);
  EXPECT_FALSE(held.ShouldStop(true)); // still held from before
  EXPECT_FALSE(held.ShouldStop(false)); // released: armed
  EXPECT_TRUE(held.ShouldStop(true));   // pressed again: skip

  CMovieSkipGate fresh(false);
  EXPECT_FALSE(fresh.ShouldStop(false));
  EXPECT_TRUE(fresh.ShouldStop(true));

  static ButtonCode_t s_Down;
  auto isDown = [](ButtonCode_t code) { return code == s_Down; };
  for (ButtonCode_t code : {64, 65, 70}) {
    s_Down = code;
    EXPECT_TRUE(IsSkipKeyDown(isDown)) << code;
  }
  s_Down = 66;
  EXPECT_FALSE(IsSkipKeyDown(isDown));
}

TEST(IntroMovieLetterbox, CentresWithinTheWindow) {
  const struct {
    int w, h, fw, fh;
    MovieRect_t expected;
  } cases[] = {
      {1920, 1080, 640, 480, {240, 0, 1440, 1080}},  // 4:3 in 16:9: full height, centred
      {1024, 768, 1280, 720, {0, 96, 1024, 576}},    // 16:9 in 4:3: full width
      {800, 600, 400, 300, {0, 0, 800, 600}},        // same aspect
      {800, 600, 0, 300, {0, 0, 800, 600}},          // no frame size: whole window
  };
  for (const auto &c : cases) {
    const MovieRect_t rect = IntroMovies_Letterbox(c.w, c.h, 1.0f, 1.0f, c.fw, c.fh);
    EXPECT_EQ(rect.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(rect.y, c.expected.y);
    EXPECT_EQ(rect.w, c.expected.w);
    EXPECT_EQ(rect.h, c.expected.h);
  }
}

} // namespace
