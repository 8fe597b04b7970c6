// The dev-shots mode: the map list from the maps folder, a list file or
// "+map", the map requests it queues and the quit after the last map.
#include "engine/console/console_fixture.h"

#include "client/cl_devshots.h"
#include "host/mapreslistgenerator.h"

#include "basis0/icommandline.h"
#include "engine/console/cbuf_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DevShotsTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    m_SavedCommandLine = CommandLine()->GetCmdLine();
    for (const char *pMap : {"m1", "m2", "m3"})
      WriteGameFile(std::string("maps/") + pMap + ".bsp", "bsp");
  }
  void TearDown() override {
    CommandLine()->CreateCmdLine(m_SavedCommandLine.c_str());
    DevShotGenerator_Init();
    EngineCommandTest::TearDown();
  }
  // The text queued for the console, taken off the buffer.
  static std::string Queued() {
    std::string text;
    for (const std::string &line : QueuedCommands())
      text += line + "\n";
    return text;
  }
  std::string m_SavedCommandLine;
};

TEST_F(DevShotsTest, ThreeMapsThenQuit) {
  CommandLine()->CreateCmdLine("game -makedevshots");
  DevShotGenerator_Init();
  testing::internal::CaptureStdout();
  DevShotGenerator_Start();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("-makedevshots usage:"), std::string::npos);
  // The maps in the order the folder listed them.
  const size_t nList = out.find("devshots: Creating for:\n");
  ASSERT_NE(nList, std::string::npos) << out;
  std::vector<std::string> listed;
  for (size_t pos = out.find("+  ", nList); pos != std::string::npos; pos = out.find("+  ", pos + 1))
    listed.push_back(out.substr(pos + 3, out.find('\n', pos) - pos - 3));
  std::vector<std::string> sorted = listed;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"m1", "m2", "m3"})) << out;
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(Queued(), "map " + listed[0] + "\n");
  DevShotGenerator_NextMap();
  EXPECT_EQ(Queued(), "map " + listed[1] + "\n");
  DevShotGenerator_NextMap();
  EXPECT_EQ(Queued(), "map " + listed[2] + "\n");
  DevShotGenerator_NextMap();
  EXPECT_EQ(Queued(), "quit\n");
}

TEST_F(DevShotsTest, WithoutTheSwitchNothingHappens) {
  CommandLine()->CreateCmdLine("game");
  DevShotGenerator_Init();
  DevShotGenerator_Start();
  DevShotGenerator_NextMap();
  EXPECT_EQ(Queued(), "");
}

TEST_F(DevShotsTest, ListFileStartMapAndPlusMap) {
  WriteGameFile("shots.txt", "m3 the last one\nnosuch\n// a comment\nm1\n");
  CommandLine()->CreateCmdLine("game -makedevshots -usedevshotsfile shots.txt -startmap M1");
  DevShotGenerator_Init();
  testing::internal::CaptureStdout();
  DevShotGenerator_Start();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("-  m3\n+  m1\n"), std::string::npos) << out;
  EXPECT_EQ(Queued(), "map m1\n");

  std::vector<std::string> maps;
  int nStart = -1;
  CommandLine()->CreateCmdLine("game +map m2");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(CMapReslistGenerator::BuildMapList(maps, false, "", "devshots", &nStart));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(maps, std::vector<std::string>{"m2"});
  EXPECT_EQ(CommandLine()->FindParm("+map"), 0);
}

TEST_F(DevShotsTest, NoMapsMeansNoRequest) {
  CommandLine()->CreateCmdLine("game -makedevshots +map nosuch");
  DevShotGenerator_Init();
  testing::internal::CaptureStdout();
  DevShotGenerator_Start();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("devshots: No maps found"), std::string::npos);
  EXPECT_EQ(Queued(), "");
  DevShotGenerator_NextMap();
  EXPECT_EQ(Queued(), "");
}

} // namespace
