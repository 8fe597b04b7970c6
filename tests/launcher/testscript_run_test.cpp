// A test script driving the real executable end to end: the shipped smoke
// script waits for frames, loops and quits. A run that never ends is killed.
#include "launcher/run_tree_util.h"
#include "test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using RunResult = RunTreeResult;

class TestScriptRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_testscript_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_Temp = tmpl;
    m_Root = m_Temp / "root";
    m_Registry = (m_Temp / "registry.txt").string();
    fs::copy(QUARN_ROOT, m_Root, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(m_Temp); }
  RunResult Run(const std::vector<std::string> &args) {
    const RunTreeEnv env = {{"XDG_RUNTIME_DIR", m_Temp.c_str()},
                            {"QUARN_REGISTRY_FILE", m_Registry.c_str()},
                            {"ASAN_OPTIONS", "detect_leaks=0"}};
    return RunTreeProgram(m_Root / "marrowfen.x86_64", args, m_Temp, env);
  }
  fs::path m_Temp;
  fs::path m_Root;
  std::string m_Registry;
};

TEST_F(TestScriptRunTest, SmokeScriptRunsFramesLoopsAndQuits) {
  RunResult r = Run({"-textmode", "-condebug", "-testscript", "smoke.txt"});
  ASSERT_EQ(r.m_nExitCode, 0) << r.m_Output;
  // The console's text reaches the console log, not the standard output.
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_Root))
    if (entry.path().filename() == "console.log") {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      r.m_Output += text.str();
    }
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    pos = r.m_Output.find("smoke frame", pos);
    ASSERT_NE(pos, std::string::npos) << r.m_Output;
    ++pos;
  }
  EXPECT_EQ(r.m_Output.find("smoke frame", pos), std::string::npos) << r.m_Output;
  EXPECT_NE(r.m_Output.find("smoke done", pos), std::string::npos) << r.m_Output;
}

TEST_F(TestScriptRunTest, MissingScriptFromTheCommandLineIsFatal) {
  RunResult r = Run({"-textmode", "-testscript", "no_such_script.txt"});
  EXPECT_NE(r.m_nExitCode, 0);
  EXPECT_NE(r.m_nExitCode, -1) << r.m_Output;
  EXPECT_NE(r.m_Output.find("StartTestScript( no_such_script.txt ) failed."), std::string::npos) << r.m_Output;
}

} // namespace
