// Where the shipped game writes its files, started from a working folder
// outside its root: the console log, the saved configuration and a file a
// console command writes all land in the game folder, and "exec" reads
// through the path id it is given.
#include "run_tree.h"

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WrittenFilesRunTest : public RunTreeTest {
protected:
  RunResult RunConfig(const std::string &cfg, std::vector<std::string> extra = {}) {
    WriteGameFile("cfg/my.cfg", cfg);
    std::vector<std::string> args{"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "-condebug"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"+exec", "my", "+quit"});
    return Run(args);
  }
  std::string Log() const { return ReadTextFile(Game("console.log")); }
};

size_t Count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
    ++n;
  return n;
}

TEST_F(WrittenFilesRunTest, LogAndConfigurationGoToTheGameFolder) {
  WriteGameFile("console.log", "from an earlier run\n");
  RunResult r = RunConfig("echo first_run\nhost_writeconfig\ncvarlist log cvars.txt con_logfile\n");
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;

  // -condebug appends to the log that is there.
  const std::string log = Log();
  EXPECT_EQ(log.rfind("from an earlier run\n", 0), 0u) << log;
  EXPECT_NE(log.find("first_run"), std::string::npos) << log;
  EXPECT_EQ(FindAll("console.log"), std::vector<fs::path>{Game("console.log")});

  EXPECT_NE(ReadTextFile(Game("cfg/config.cfg")).find("unbindall"), std::string::npos);
  EXPECT_EQ(FindAll("config.cfg"), std::vector<fs::path>{Game("cfg/config.cfg")});
  EXPECT_NE(ReadTextFile(Game("cvars.txt")).find("con_logfile"), std::string::npos);
  EXPECT_EQ(FindAll("cvars.txt"), std::vector<fs::path>{Game("cvars.txt")});

  // -conclearlog starts the log afresh.
  r = RunConfig("echo second_run\n", {"-conclearlog"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  const std::string cleared = Log();
  EXPECT_EQ(cleared.find("from an earlier run"), std::string::npos) << cleared;
  EXPECT_EQ(cleared.find("first_run"), std::string::npos) << cleared;
  EXPECT_NE(cleared.find("second_run"), std::string::npos) << cleared;
  EXPECT_EQ(FindAll("console.log").size(), 1u);
}

TEST_F(WrittenFilesRunTest, ExecReadsThroughItsPathID) {
  WriteGameFile("cfg/other.cfg", "echo other_ran\n");
  const RunResult r = RunConfig("exec other NOSUCHPATH\nexec other GAME\nexec other.cfg mod\nexec other\n");
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  const std::string log = Log();
  EXPECT_EQ(Count(log, "exec: couldn't exec other\n"), 1u) << log;
  EXPECT_EQ(Count(log, "other_ran"), 3u) << log;
}

} // namespace
