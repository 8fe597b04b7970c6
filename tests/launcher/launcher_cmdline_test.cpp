// The launcher's command-line fix-ups, on basis0's process-wide command line.
#include "launcher_cmdline.h"

#include "basis0/icommandline.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

struct GameCase {
  const char *m_pCmdLine;
  const char *m_pExecutable;
  const char *m_pExpected;
};

TEST(LauncherCmdLine, GameFromExecutableAndDuplicateGames) {
  const GameCase kCases[] = {
      {"exe", "marrowfen", "exe -game marrowfen"},
      {"exe", "gv2", "exe"},
      {"exe", "", "exe"},
      {"exe -game mine", "other", "exe -game mine"},
      {"exe -game a -game b", "gv2", "exe -game \"b\""},
      {"exe -GAME a -game b -x", "gv2", "exe -x -game \"b\""},
      {"exe -game a", "gv2", "exe -game a"},
      // A -game at the very end has no value and is not counted.
      {"exe -game a -game", "gv2", "exe -game a -game"},
  };
  for (const GameCase &c : kCases) {
    CommandLine()->CreateCmdLine(c.m_pCmdLine);
    LauncherCmdLine_GameFromExecutable(c.m_pExecutable);
    LauncherCmdLine_RemoveDuplicateGame();
    EXPECT_STREQ(CommandLine()->GetCmdLine(), c.m_pExpected) << c.m_pCmdLine;
  }
}

TEST(LauncherCmdLine, ExecutableNameIsLowerCasedWithoutFolderOrExtension) {
  EXPECT_EQ(LauncherCmdLine_ExecutableName("/games/Root/MarrowFen.x86_64"), "marrowfen");
  EXPECT_EQ(LauncherCmdLine_ExecutableName("C:\\Game\\Other.EXE"), "other");
  EXPECT_EQ(LauncherCmdLine_ExecutableName("gv2"), "gv2");
  EXPECT_EQ(LauncherCmdLine_ExecutableName(""), "");
}

TEST(LauncherCmdLine, MotionControllerVariantNeedsItsGameInfo) {
  char tmpl[] = "/tmp/quarn_sixense_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl, oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const struct {
    const char *m_pCmdLine;
    bool m_bFilePresent;
    const char *m_pExpected;
  } kCases[] = {
      {"exe -game ferrule2", false, "exe -game ferrule2"},
      {"exe -game ferrule2 -x", true, "exe -x -game ferrule2_sixense"},
      {"exe -game ferrule2 -nosixense", true, "exe -game ferrule2 -nosixense"},
      {"exe -game Ferrule2", true, "exe -game Ferrule2"},
  };
  for (const auto &c : kCases) {
    std::filesystem::remove_all(dir / "ferrule2_sixense");
    if (c.m_bFilePresent) {
      std::filesystem::create_directory(dir / "ferrule2_sixense");
      std::ofstream(dir / "ferrule2_sixense" / "gameinfo.txt") << "x";
    }
    CommandLine()->CreateCmdLine(c.m_pCmdLine);
    LauncherCmdLine_MotionControllerVariant();
    EXPECT_STREQ(CommandLine()->GetCmdLine(), c.m_pExpected) << c.m_pCmdLine;
  }
  std::filesystem::current_path(oldCwd);
  std::filesystem::remove_all(dir);
}

struct ForwardCase {
  const char *m_pCmdLine;
  const char *m_pExpected;
};

TEST(LauncherCmdLine, ForwardedCommandText) {
  const ForwardCase kCases[] = {
      {"exe Save.SAV +exec x.cfg -hijack", "load save;exec x.cfg;"},
      {"exe Save.SAV +load other -hijack", "load other;"},
      {"exe C:/Saves/Quick.SAV", "load c:\\saves\\quick;"},
      {"exe demos/One.dem maps/two.BSP", "playdemo demos\\one;map maps\\two;"},
      {"exe +playdemo x a.dem", "playdemo x;"},
      // A switch's value is skipped with it, whatever it looks like.
      {"exe -game a.bsp b.bsp", "map b;"},
      {"exe +quit +map", "quit;map;"},
      {"exe .sav noext dir.d/file x.txt", ""},
      {"exe", ""},
  };
  for (const ForwardCase &c : kCases) {
    CommandLine()->CreateCmdLine(c.m_pCmdLine);
    EXPECT_EQ(LauncherCmdLine_BuildForwardedCommand(), c.m_pExpected) << c.m_pCmdLine;
  }
}

TEST(LauncherCmdLine, FileArgumentSurvivesLongAndOddInput) {
  CommandLine()->CreateCmdLine("exe");
  std::string longName(2000, 'a');
  longName += ".sav";
  char out[512];
  // Cut to 512 bytes, the extension is lost: not converted.
  EXPECT_FALSE(LauncherCmdLine_ConvertFileArgument(longName.c_str(), out, sizeof(out)));
  char small[8];
  ASSERT_TRUE(LauncherCmdLine_ConvertFileArgument("abcdefgh.bsp", small, sizeof(small)));
  EXPECT_STREQ(small, "map abc");
  EXPECT_FALSE(LauncherCmdLine_ConvertFileArgument("\xff\x01.", out, sizeof(out)));
}

TEST(LauncherCmdLine, RestartRemovesVideoSwitches) {
  CommandLine()->CreateCmdLine("exe -w 640 -h 480 -width 1 -height 2 -sw -startwindowed -windowed -window "
                               "-full -fullscreen -autoconfig +mat_hdr_level 2 -game g +map m");
  LauncherCmdLine_RemoveVideoSwitches();
  EXPECT_STREQ(CommandLine()->GetCmdLine(), "exe -game g +map m");
}

} // namespace
