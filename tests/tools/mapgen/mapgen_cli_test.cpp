// The mapgen program as the build runs it: a map and its override files
// written beside it, the lump list, and a refused description's message.
#include "mapwrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The program sits in the build tree beside the run tree.
fs::path MapgenProgram() { return fs::path(QUARN_ROOT).parent_path() / "tools/mapgen/mapgen"; }

struct Result {
  int status;
  std::string output; // standard output and standard error
};

Result RunMapgen(const std::string &args) {
  const std::string command = MapgenProgram().string() + " " + args + " 2>&1";
  FILE *pipe = popen(command.c_str(), "r");
  Result result{-1, ""};
  if (!pipe)
    return result;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    result.output.append(buffer, n);
  result.status = pclose(pipe);
  return result;
}

std::string ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MapgenProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_mapgen_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_Dir = tmpl;
  }
  void TearDown() override { fs::remove_all(m_Dir); }
  fs::path m_Dir;
};

TEST_F(MapgenProgramTest, WritesTheMapItsOverridesAndTheLumpList) {
  const std::string source = std::string(QUARN_SOURCE_DIR) + "/content/src/maps/boxroom.map";
  const Result r =
      RunMapgen("--dump --override 0 --override 14 " + source + " " + (m_Dir / "box.bsp").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(" 0 entities "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("14 models               v0       96 bytes       2 records"), std::string::npos)
      << r.output;

  const std::string map = ReadFile(m_Dir / "box.bsp");
  const std::string shipped = ReadFile(fs::path(QUARN_ROOT) / "marrowfen/maps/boxroom.bsp");
  EXPECT_EQ(map, shipped);
  BSPHeader_t header;
  ASSERT_GE(map.size(), sizeof(header));
  memcpy(&header, map.data(), sizeof(header));
  const struct {
    const char *file;
    int lump;
  } overrides[] = {{"box_l_0.lmp", LUMP_ENTITIES}, {"box_l_1.lmp", LUMP_MODELS}};
  for (const auto &o : overrides) {
    SCOPED_TRACE(o.file);
    const std::string lumpFile = ReadFile(m_Dir / o.file);
    LumpFileHeader head;
    ASSERT_GE(lumpFile.size(), sizeof(head));
    memcpy(&head, lumpFile.data(), sizeof(head));
    EXPECT_EQ(head.lumpID, o.lump);
    EXPECT_EQ(head.lumpLength, header.lumps[o.lump].filelen);
    EXPECT_EQ(lumpFile.substr(size_t(head.lumpOffset)),
              map.substr(size_t(header.lumps[o.lump].fileofs), size_t(header.lumps[o.lump].filelen)));
  }
}

TEST_F(MapgenProgramTest, RefusesBadDescriptionsAndArguments) {
  std::ofstream(m_Dir / "bad.map") << "map bad\nroom 0 0 0 64 64 60 floor=a wall=b ceiling=c\n";
  Result r = RunMapgen((m_Dir / "bad.map").string() + " " + (m_Dir / "bad.bsp").string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("bad.map: line 2: coordinate 60 is not on the 16-unit grid"), std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(m_Dir / "bad.bsp"));
  for (const char *args : {"", "one.map", "--override 64 a.map b.bsp", "--frobnicate a.map b.bsp"}) {
    r = RunMapgen(args);
    EXPECT_NE(r.status, 0) << args;
    EXPECT_NE(r.output.find("usage: mapgen"), std::string::npos) << args;
  }
}

} // namespace
