// Completion of commands with game file names, over a fake file listing.
#include "console/filecompletion.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class FakeFiles : public IAutoCompleteFileSource {
public:
  std::vector<std::string> m_Files;
  std::vector<std::string> m_Wildcards;
  int m_nOpen = 0;

  const char *FindFirst(const char *pWildcard, int *pHandle) override {
    m_Wildcards.push_back(pWildcard);
    ++m_nOpen;
    *pHandle = 0;
    m_nNext = 0;
    return FindNext(0);
  }
  const char *FindNext(int) override {
    return m_nNext < m_Files.size() ? m_Files[m_nNext++].c_str() : nullptr;
  }
  void FindClose(int) override { --m_nOpen; }

private:
  size_t m_nNext = 0;
};

std::vector<std::string> Complete(CFileAutoCompleteList &list, const char *partial) {
  char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH];
  const int count = list.AutoComplete(partial, commands);
  return std::vector<std::string>(commands, commands + count);
}

using Names = std::vector<std::string>;

TEST(FileCompletion, OffersMatchingFilesOnce) {
  FakeFiles files;
  files.m_Files = {"autoexec.cfg", "Config.cfg", "autoexec.cfg", "server.cfg", std::string(70, 'l') + ".cfg"};
  SetAutoCompleteFileSource(&files);
  CFileAutoCompleteList exec("exec", "cfg", "cfg");

  EXPECT_EQ(Complete(exec, "exec au"), Names{"exec autoexec.cfg"});
  EXPECT_EQ(Complete(exec, "exec c"), Names{"exec Config.cfg"});
  EXPECT_EQ(Complete(exec, "exec"), (Names{"exec autoexec.cfg", "exec Config.cfg", "exec server.cfg"}));
  EXPECT_EQ(Complete(exec, "exec   SER"), Names{"exec server.cfg"});
  EXPECT_EQ(Complete(exec, "exec zz"), Names{});
  EXPECT_EQ(files.m_Wildcards.front(), "cfg/*.cfg");
  EXPECT_EQ(files.m_nOpen, 0);

  CFileAutoCompleteList playdemo("playdemo", nullptr, "dem");
  files.m_Files.clear();
  for (int i = 0; i < 70; ++i)
    files.m_Files.push_back("demo" + std::to_string(i) + ".dem");
  EXPECT_EQ(Complete(playdemo, "playdemo ").size(), 64u);
  EXPECT_EQ(files.m_Wildcards.back(), "*.dem");
  SetAutoCompleteFileSource(nullptr);
}

TEST(FileCompletion, NothingWithoutAFileListing) {
  SetAutoCompleteFileSource(nullptr);
  CFileAutoCompleteList exec("exec", "cfg", "cfg");
  EXPECT_EQ(Complete(exec, "exec a"), Names{});
}

} // namespace
