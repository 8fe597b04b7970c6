// The resource-list generator's passes and merge, and the file-open logger,
// against real files in a scratch game folder.
#include "filesystem_setup_test_support.h"

#include "../../launcher/filesystem_setup/reslistgenerator_local.h"
#include "basis1/interface_connect.h"

#include <gtest/gtest.h>

namespace {

class ResListGeneratorTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs = LoadTestFileSystem();
    ASSERT_NE(fs, nullptr);
    fs->RemoveAllSearchPaths();
    fs->AddSearchPath((base / "marrowfen").c_str(), "GAME");
    g_pFullFileSystem = fs;
    base.Write("marrowfen/maplist.txt", "Alpha\r\nbeta\n\ngamma\n");
    base.Write("marrowfen/rules.txt", "reslists { basecommandline \"-window\" "
                                      "0 { subdir one addcommands \"+exec a\" } "
                                      "1 { subdir two } 2 { subdir three } }");
  }
  void TearDown() override {
    g_pFullFileSystem = nullptr;
    fs->RemoveAllSearchPaths();
  }
  std::string Cmd() const { return CommandLine()->GetCmdLine(); }

  IFileSystem *fs = nullptr;
  ScratchFolder base;
  CWarningRecorder warnings;
};

TEST_F(ResListGeneratorTest, RunsOnePassPerItemThenCachesThenStops) {
  base.Write("marrowfen/rules.txt", "reslists { 0 { subdir one addcommands \"+exec a\" } 1 { subdir two } }");
  CScopedCommandLine cmd("marrowfen -game marrowfen -makereslists rules.txt -norebuildaudio");
  CResListGenerator gen;
  gen.Init(base.Path().c_str(), "marrowfen");
  ASSERT_TRUE(gen.IsActive());
  EXPECT_EQ(gen.Maps(), (std::vector<std::string>{"Alpha", "beta"})); // stops at the empty line
  EXPECT_EQ(Cmd().find("-makereslists"), std::string::npos);

  ASSERT_TRUE(gen.SetupCommandLine());
  EXPECT_NE(Cmd().find("+exec a -reslistdir reslists_work\\one -norebuildaudio"), std::string::npos) << Cmd();
  EXPECT_TRUE(std::filesystem::is_directory(base / "marrowfen/reslists_work/one"));
  base.Write("marrowfen/reslists_work/one/all.lst", "\"Maps\\Alpha.bsp\"\n\"cfg/x.cfg\"\n");
  base.Write("marrowfen/reslists_work/one/alpha.lst", "\"maps\\alpha.bsp\"\n");

  ASSERT_TRUE(gen.SetupCommandLine());
  EXPECT_NE(Cmd().find("-reslistdir reslists_work\\two"), std::string::npos) << Cmd();
  base.Write("marrowfen/reslists_work/two/all.lst", "\"maps\\alpha.bsp\"\nsound/A.wav \"a b.txt\"\n");
  EXPECT_TRUE(gen.ShouldContinue());

  // No item left: the lists are merged and the cache pass runs.
  ASSERT_TRUE(gen.SetupCommandLine());
  EXPECT_NE(Cmd().find("-reslistdir reslists -rebuildaudio"), std::string::npos) << Cmd();
  EXPECT_EQ(Cmd().find("-norebuildaudio"), std::string::npos);
  EXPECT_EQ(base.Read("marrowfen/reslists/all.lst"),
            "\"a b.txt\"\n\"cfg\\x.cfg\"\n\"maps\\alpha.bsp\"\n\"sound\\a.wav\"\n");
  EXPECT_EQ(base.Read("marrowfen/reslists/Alpha.lst"), "\"maps\\alpha.bsp\"\n");
  EXPECT_EQ(base.Read("marrowfen/reslists/engine.lst"), "");
  EXPECT_TRUE(gen.ShouldContinue());

  EXPECT_FALSE(gen.SetupCommandLine());
  EXPECT_NE(Cmd().find("-autoquit"), std::string::npos);
  EXPECT_FALSE(gen.ShouldContinue());
}

TEST_F(ResListGeneratorTest, StartSwitchesAndSingleMap) {
  CScopedCommandLine cmd("marrowfen -makereslists rules.txt -startstage 5 -startmap beta +map gamma");
  CResListGenerator gen;
  gen.Init(base.Path().c_str(), "MarrowFen");
  ASSERT_TRUE(gen.IsActive());
  EXPECT_EQ(gen.CurrentWorkItem(), 2); // clamped to the last of three
  EXPECT_EQ(gen.Maps(), std::vector<std::string>{"gamma"});
  EXPECT_EQ(Cmd().find("-startstage"), std::string::npos);
  EXPECT_NE(Cmd().find("-startmap beta"), std::string::npos);

  ASSERT_TRUE(gen.SetupCommandLine());
  EXPECT_NE(Cmd().find("-window -reslistdir reslists_work\\three -norebuildaudio -startmap beta"), std::string::npos)
      << Cmd();
}

TEST_F(ResListGeneratorTest, SwitchInsteadOfRulesFileLeavesTheGeneratorIdle) {
  CScopedCommandLine cmd("marrowfen -makereslists -window");
  CResListGenerator gen;
  gen.Init(base.Path().c_str(), "marrowfen");
  EXPECT_FALSE(gen.IsActive());
  EXPECT_TRUE(gen.SetupCommandLine());
  EXPECT_FALSE(gen.ShouldContinue());
}

TEST_F(ResListGeneratorTest, FileOpenLoggerWritesEachNameOnce) {
  base.Write("marrowfen/cfg/Config.cfg", "x");
  base.Write("marrowfen/reslists/all.lst", "\"stale\"\n");
  CScopedCommandLine cmd("marrowfen -game marrowfen -makereslists -window");
  ResListGenerator_InitFileOpenLogger(fs, base.Path().c_str());
  EXPECT_EQ(base.Read("marrowfen/reslists/all.lst"), ""); // emptied at the start
  for (const char *name : {"cfg/config.cfg", "CFG\\Config.cfg", "cfg/config.cfg"})
    fs->Close(fs->Open(name, "rb", "GAME"));
  fs->Close(fs->Open("/dev/null", "rb")); // outside the base folder: not listed
  ResListGenerator_ShutdownFileOpenLogger();

  const std::string list = base.Read("marrowfen/reslists/all.lst");
  EXPECT_NE(list.find("\"marrowfen\\cfg\\config.cfg\"\n"), std::string::npos) << list;
  EXPECT_EQ(list.find("config.cfg"), list.rfind("config.cfg")) << list;
  EXPECT_EQ(list.find("null"), std::string::npos) << list;

  // Once shut down, opens are no longer listed.
  fs->Close(fs->Open("cfg/config.cfg", "rb", "GAME"));
  EXPECT_EQ(base.Read("marrowfen/reslists/all.lst"), list);
}

} // namespace
