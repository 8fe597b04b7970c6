// The text statistics file: written into the "LOGDIR" search path from the
// statistics registered with its manager, reset hooks after; not written,
// and nothing reported, without that path.
#include "stats/textstatsmgr.h"

#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int s_nResets = 0;
void CountReset() { ++s_nResets; }

void PrintLabel(CTextStatsManager *, FileHandle_t hFile, void *pUserData) {
  const char *pText = static_cast<const char *>(pUserData);
  LoadTestFileSystem()->Write(pText, int(strlen(pText)), hFile);
}

class TextStats : public ::testing::Test {
protected:
  void SetUp() override {
    m_pFileSystem = LoadTestFileSystem();
    ASSERT_NE(m_pFileSystem, nullptr);
    s_nResets = 0;
    CTextStatsManager::AddResetHook(CountReset);
  }
  void TearDown() override {
    CTextStatsManager::RemoveResetHook(CountReset);
    m_pFileSystem->RemoveSearchPaths("LOGDIR");
  }

  IFileSystem *m_pFileSystem = nullptr;
  ScratchFolder m_Folder;
};

TEST_F(TextStats, WritesItsOwnStatisticsIntoTheLogFolder) {
  m_pFileSystem->AddSearchPath(m_Folder.Path().c_str(), "LOGDIR", PATH_ADD_TO_TAIL);
  CTextStatsManager manager, other;
  char first[] = "first\n", second[] = "second\n", foreign[] = "foreign\n";
  manager.AddStat(PrintLabel, first);
  other.AddStat(PrintLabel, foreign);
  manager.AddStat(PrintLabel, second);

  manager.SetFileName("stats.txt");
  ASSERT_TRUE(manager.WriteFile(m_pFileSystem));
  EXPECT_EQ(m_Folder.Read("stats.txt"), "first\nsecond\n");
  EXPECT_EQ(s_nResets, 1);

  manager.RemoveStat(PrintLabel, first);
  ASSERT_TRUE(manager.WriteFile(m_pFileSystem, "named.txt")) << "a given name wins over the stored one";
  EXPECT_EQ(m_Folder.Read("named.txt"), "second\n");
  EXPECT_EQ(s_nResets, 2);
  manager.RemoveStat(PrintLabel, second);
  other.RemoveStat(PrintLabel, foreign);
}

TEST_F(TextStats, NothingIsWrittenWithoutTheLogFolder) {
  CTextStatsManager manager;
  manager.SetFileName("stats.txt");
  EXPECT_FALSE(manager.WriteFile(m_pFileSystem));
  EXPECT_FALSE(manager.WriteFile(nullptr));
  EXPECT_EQ(s_nResets, 0);
}

TEST_F(TextStats, LongFileNamesAreCut) {
  CTextStatsManager manager;
  const std::string name(400, 'x');
  manager.SetFileName(name.c_str());
  EXPECT_EQ(std::string(manager.GetFileName()), name.substr(0, 259));
  manager.SetFileName(nullptr);
  EXPECT_STREQ(manager.GetFileName(), "");
}

} // namespace
