// Mod and content folders over the real file system's search paths.
#include "basis1/modpaths.h"

#include "basis1/interface_connect.h"
#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>

namespace {

class ModPathsTest : public testing::Test {
protected:
  void SetUp() override {
    m_pSaved = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    g_pFullFileSystem->RemoveAllSearchPaths();
    for (const char *pFolder : {"game/fen", "game/extra", "content/fen"})
      std::filesystem::create_directories(m_Root.Path() / pFolder);
    g_pFullFileSystem->AddSearchPath((m_Root / "game/fen").c_str(), "MOD");
    g_pFullFileSystem->AddSearchPath((m_Root / "game/extra").c_str(), "MOD");
    g_pFullFileSystem->AddSearchPath((m_Root / "game").c_str(), "GAMEROOT");
    g_pFullFileSystem->AddSearchPath((m_Root / "content").c_str(), "CONTENTROOT");
  }
  void TearDown() override {
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem = m_pSaved;
  }
  // The scratch root written with backslashes.
  std::string Back(const std::string &relative) const {
    std::string path = m_Root / relative;
    for (char &c : path)
      c = c == '/' ? '\\' : c;
    return path;
  }

  ScratchFolder m_Root;
  IFileSystem *m_pSaved = nullptr;
};

TEST_F(ModPathsTest, ModSubdirectoryTakesTheFirstModFolder) {
  char out[260];
  GetModSubdirectory("materials", out, sizeof(out));
  EXPECT_EQ(std::string(out), Back("game/fen") + "\\materials");
  GetModSubdirectory(nullptr, out, sizeof(out));
  EXPECT_EQ(std::string(out), Back("game/fen"));
  GetModContentSubdirectory("models", out, sizeof(out));
  EXPECT_EQ(std::string(out), Back("content/fen") + "\\models");
}

TEST_F(ModPathsTest, TranslationsBetweenGameAndContentTrees) {
  const struct {
    bool m_bToGame;
    std::string m_In, m_Out;
  } cases[] = {
      {true, m_Root / "content/fen/a.txt", Back("game/fen/a.txt")},
      {false, m_Root / "game/fen/b/c.vmt", Back("content/fen/b/c.vmt")},
      {false, Back("GAME/fen/x"), Back("content/fen/x")}, // case and separators ignored
      {true, "/elsewhere/a.txt", "/elsewhere/a.txt"},    // under neither root
      {false, "/elsewhere/a.txt", "/elsewhere/a.txt"},
      {false, m_Root / "gamefen/a", m_Root / "gamefen/a"}, // a longer name is no child
      {false, "", ""},
  };
  for (const auto &c : cases) {
    char out[260];
    (c.m_bToGame ? ContentPathToGamePath : GamePathToContentPath)(c.m_In.c_str(), out, sizeof(out));
    EXPECT_EQ(std::string(out), c.m_Out) << c.m_In;
  }
}

} // namespace
