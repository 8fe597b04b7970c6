// The demo file: its byte layout, every record round-tripped, the header
// checks, and damaged files that end cleanly.
#include "demo/demofile.h"

#include "host/host_version.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class DemoFileTest : public testing::Test {
protected:
  void SetUp() override {
    m_Dir = std::filesystem::temp_directory_path() /
            ("demofile_test_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }

  std::string Path(const char *pName) const { return (m_Dir / pName).string(); }

  static Bytes ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const std::string &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  }
  static int32_t Int32At(const Bytes &b, size_t at) {
    int32_t v;
    memcpy(&v, &b[at], 4);
    return v;
  }

  // A valid header with the given protocols, then the records written by fn.
  std::string WriteDemo(const char *pName, int demoProtocol, int networkProtocol,
                        const std::function<void(CDemoFile &)> &fn = nullptr) {
    const std::string path = Path(pName);
    CDemoFile file;
    EXPECT_TRUE(file.Open(path.c_str(), false));
    memcpy(file.m_DemoHeader.demofilestamp, DEMO_HEADER_ID, 8);
    file.m_DemoHeader.demoprotocol = demoProtocol;
    file.m_DemoHeader.networkprotocol = networkProtocol;
    file.WriteDemoHeader();
    if (fn)
      fn(file);
    file.Close();
    return path;
  }

  std::filesystem::path m_Dir;
};

TEST_F(DemoFileTest, RecordsHaveTheirLayoutAndReadBack) {
  democmdinfo_t info{};
  info.flags = democmdinfo_t::FDEMO_NOINTERP;
  info.viewOrigin = Vector(1, 2, 3);
  info.viewAngles = QAngle(10, 20, 30);
  const unsigned char packet[] = {0xAB, 0xCD, 0xEF};
  const unsigned char usercmd[] = {7, 8};
  const unsigned char custom[] = {'x', 'y', 'z', 'w'};
  unsigned char tables[8] = {1, 2, 3, 4, 5};
  const std::string path = WriteDemo("layout.dem", DEMO_PROTOCOL, GetHostVersion(), [&](CDemoFile &f) {
    f.WriteCmdHeader(dem_packet, 77, -1);
    f.WriteCmdInfo(info);
    f.WriteSequenceInfo(11, 12);
    f.WriteRawData(packet, sizeof(packet));
    f.WriteConsoleCommand("echo hi", 78, 0);
    f.WriteUserCmd(42, usercmd, sizeof(usercmd), 79, 0);
    bf_write tw(tables, sizeof(tables));
    tw.WriteUBitLong(0x1234, 20); // 3 bytes
    f.WriteStringTables(tw, 80);
    f.WriteCustomData(-1, custom, sizeof(custom), 81);
    f.WriteCmdHeader(dem_stop, 82, 0);
  });

  const Bytes b = ReadAll(path);
  ASSERT_GE(b.size(), 1072u + 6 + 76 + 8 + 4 + 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(b.data()), 8), std::string("GV2DEMO\0", 8));
  EXPECT_EQ(Int32At(b, 8), 4);
  EXPECT_EQ(Int32At(b, 12), GetHostVersion());
  // Record header: u8 command, int32 tick, int8 slot.
  EXPECT_EQ(b[1072], dem_packet);
  EXPECT_EQ(Int32At(b, 1073), 77);
  EXPECT_EQ(b[1077], 0xFF);
  EXPECT_EQ(Int32At(b, 1078), democmdinfo_t::FDEMO_NOINTERP);
  EXPECT_EQ(Int32At(b, 1078 + 76), 11);
  EXPECT_EQ(Int32At(b, 1078 + 80), 12);
  EXPECT_EQ(Int32At(b, 1078 + 84), 3);

  CDemoFile file;
  ASSERT_TRUE(file.Open(path.c_str(), true));
  ASSERT_NE(file.ReadDemoHeader(), nullptr);
  unsigned char cmd;
  int tick, slot;
  file.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(cmd, dem_packet);
  EXPECT_EQ(tick, 77);
  EXPECT_EQ(slot, -1);
  democmdinfo_t read{};
  file.ReadCmdInfo(read);
  EXPECT_EQ(memcmp(&read, &info, sizeof(info)), 0);
  int in = 0, ack = 0;
  file.ReadSequenceInfo(in, ack);
  EXPECT_EQ(in, 11);
  EXPECT_EQ(ack, 12);
  unsigned char data[16];
  ASSERT_EQ(file.ReadRawData(data, sizeof(data)), 3);
  EXPECT_EQ(memcmp(data, packet, 3), 0);

  file.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(cmd, dem_consolecmd);
  EXPECT_STREQ(file.ReadConsoleCommand(), "echo hi");

  file.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(cmd, dem_usercmd);
  int length = sizeof(data);
  EXPECT_EQ(file.ReadUserCmd(data, length), 42);
  EXPECT_EQ(length, 2);

  file.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(cmd, dem_stringtables);
  EXPECT_EQ(tick, 80);
  EXPECT_EQ(slot, 0);
  unsigned char tablesIn[16] = {};
  bf_read tr(tablesIn, sizeof(tablesIn));
  ASSERT_TRUE(file.ReadNetworkDataTables(&tr));
  EXPECT_EQ(tr.GetNumBytesLeft(), 3);
  EXPECT_EQ(tr.ReadUBitLong(20), 0x1234u);

  file.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(cmd, dem_customdata);
  int index = 0;
  uint8_t *pData = nullptr;
  ASSERT_EQ(file.ReadCustomData(&index, &pData), 4);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(memcmp(pData, custom, 4), 0);

  file.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(cmd, dem_stop);
  EXPECT_EQ(tick, 82);
}

TEST_F(DemoFileTest, HeaderChecksAcceptDemoProtocolsTwoToFour) {
  const struct {
    int demoProtocol;
    int networkDelta;
    bool accepted;
    const char *pMessage;
  } cases[] = {
      {1, 0, false, "ERROR: demo file protocol 1 outdated, engine version is 4 \n"},
      {2, 0, true, ""},
      {3, 0, true, ""},
      {4, 0, true, ""},
      {5, 0, false, "ERROR: demo file protocol 5 outdated, engine version is 4 \n"},
      // The network protocol is checked first.
      {5, 1, false, "ERROR: demo network protocol"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.demoProtocol);
    const std::string path = WriteDemo("proto.dem", c.demoProtocol, GetHostVersion() + c.networkDelta);
    CDemoFile file;
    ASSERT_TRUE(file.Open(path.c_str(), true));
    testing::internal::CaptureStdout();
    const bool accepted = file.ReadDemoHeader() != nullptr;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_NE(out.find(c.pMessage), std::string::npos) << out;
    if (c.networkDelta)
      EXPECT_EQ(out.find("demo file protocol"), std::string::npos) << out;
  }
}

TEST_F(DemoFileTest, OpeningTwiceAndMissingFilesFail) {
  CDemoFile file;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(file.Open(Path("none/x.dem").c_str(), true));
  const std::string path = WriteDemo("twice.dem", 4, GetHostVersion());
  EXPECT_TRUE(file.Open(path.c_str(), true));
  EXPECT_FALSE(file.Open(path.c_str(), true));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("CDemoFile::Open: couldn't open file"), std::string::npos) << out;
  EXPECT_NE(out.find("for reading."), std::string::npos) << out;
  EXPECT_NE(out.find("CDemoFile::Open: file already open."), std::string::npos) << out;
  EXPECT_TRUE(file.IsOpen());
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetCurPos(true), 0);
}

TEST_F(DemoFileTest, ConsoleCommandsUpTo1022CharactersAreWritten) {
  const std::string ok(1022, 'a'), tooLong(1023, 'b');
  const std::string path = WriteDemo("cmd.dem", 4, GetHostVersion(), [&](CDemoFile &f) {
    f.WriteConsoleCommand(ok.c_str(), 1, 0);
    f.WriteConsoleCommand(tooLong.c_str(), 2, 0);
    f.WriteConsoleCommand("", 3, 0);
  });
  EXPECT_EQ(ReadAll(path).size(), 1072u + 6 + 4 + 1023);
  CDemoFile file;
  ASSERT_TRUE(file.Open(path.c_str(), true));
  ASSERT_NE(file.ReadDemoHeader(), nullptr);
  unsigned char cmd;
  int tick, slot;
  file.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(file.ReadConsoleCommand(), ok);
}

TEST_F(DemoFileTest, PacketMessagesOf9Or10BitsGainSixZeroBits) {
  const struct { int bits, paddedBits; } cases[] = {{8, 8}, {9, 15}, {10, 16}, {11, 11}, {17, 23}, {16, 16}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bits);
    unsigned char data[8] = {};
    bf_write w(data, sizeof(data));
    w.WriteUBitLong((1u << c.bits) - 1, c.bits);
    DemoPadMessageBits(w);
    EXPECT_EQ(w.GetNumBitsWritten(), c.paddedBits);
    EXPECT_EQ(w.GetNumBytesWritten(), (c.bits + 7) / 8);
  }
}

// Damaged files: every read ends in a stop, a -1 or an error, never past
// the end and never backwards.
TEST_F(DemoFileTest, DamagedFilesEndCleanly) {
  const unsigned char payload[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::string path = WriteDemo("whole.dem", 4, GetHostVersion(), [&](CDemoFile &f) {
    f.WriteCmdHeader(dem_synctick, 0, 0);
    f.WriteCmdHeader(dem_packet, 1, 0);
    f.WriteCmdInfo(democmdinfo_t{});
    f.WriteSequenceInfo(1, 1);
    f.WriteRawData(payload, sizeof(payload));
  });
  const Bytes whole = ReadAll(path);
  const size_t afterSync = 1072 + 6;

  // Ends between two records: the next header reads as a stop.
  WriteAll(path, Bytes(whole.begin(), whole.begin() + long(afterSync)));
  {
    CDemoFile file;
    ASSERT_TRUE(file.Open(path.c_str(), true));
    ASSERT_NE(file.ReadDemoHeader(), nullptr);
    unsigned char cmd;
    int tick = -5, slot;
    file.ReadCmdHeader(cmd, tick, slot);
    EXPECT_EQ(cmd, dem_synctick);
    file.ReadCmdHeader(cmd, tick, slot);
    EXPECT_EQ(cmd, dem_stop);
  }

  // Ends inside the message block: the game ends with the read error.
  WriteAll(path, Bytes(whole.begin(), whole.end() - 3));
  {
    CDemoFile file;
    ASSERT_TRUE(file.Open(path.c_str(), true));
    ASSERT_NE(file.ReadDemoHeader(), nullptr);
    unsigned char cmd;
    int tick, slot, in, ack;
    file.ReadCmdHeader(cmd, tick, slot);
    file.ReadCmdHeader(cmd, tick, slot);
    ASSERT_EQ(cmd, dem_packet);
    democmdinfo_t info;
    file.ReadCmdInfo(info);
    file.ReadSequenceInfo(in, ack);
    unsigned char data[64];
    testing::internal::CaptureStdout();
    EXPECT_EQ(file.ReadRawData(data, sizeof(data)), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error reading demo message data."), std::string::npos) << out;
  }

  // A block longer than the room is left unread; a negative length is
  // a read error, never a step backwards.
  for (int length : {100, -100}) {
    SCOPED_TRACE(length);
    Bytes bad = whole;
    memcpy(&bad[afterSync + 6 + 76 + 8], &length, 4);
    WriteAll(path, bad);
    CDemoFile file;
    ASSERT_TRUE(file.Open(path.c_str(), true));
    ASSERT_NE(file.ReadDemoHeader(), nullptr);
    file.SeekTo(int(afterSync + 6 + 76 + 8), true);
    unsigned char data[64];
    testing::internal::CaptureStdout();
    EXPECT_EQ(file.ReadRawData(data, sizeof(data)), -1);
    testing::internal::GetCapturedStdout();
    if (length < 0)
      EXPECT_EQ(file.GetCurPos(true), int(afterSync + 6 + 76 + 8 + 4)) << "never a step backwards";
  }

  // An unknown command reads as a stop; so does a missing file.
  Bytes garbage = whole;
  garbage[afterSync] = 42;
  WriteAll(path, garbage);
  {
    CDemoFile file;
    ASSERT_TRUE(file.Open(path.c_str(), true));
    ASSERT_NE(file.ReadDemoHeader(), nullptr);
    unsigned char cmd;
    int tick, slot;
    file.ReadCmdHeader(cmd, tick, slot);
    file.ReadCmdHeader(cmd, tick, slot);
    EXPECT_EQ(cmd, dem_stop);
  }
  CDemoFile closed;
  unsigned char cmd = 0;
  int tick, slot;
  closed.ReadCmdHeader(cmd, tick, slot);
  EXPECT_EQ(cmd, dem_stop);
}

TEST_F(DemoFileTest, CustomDataLongerThanTheFileIsRefusedBeforeAllocating) {
  const unsigned char bytes[] = {1, 2};
  const std::string path = WriteDemo("custom.dem", 4, GetHostVersion(),
                                     [&](CDemoFile &f) { f.WriteCustomData(0, bytes, sizeof(bytes), 5); });
  Bytes b = ReadAll(path);
  const int32_t huge = 0x7FFFFFF0;
  memcpy(&b[1072 + 6 + 4], &huge, 4);
  WriteAll(path, b);
  CDemoFile file;
  ASSERT_TRUE(file.Open(path.c_str(), true));
  ASSERT_NE(file.ReadDemoHeader(), nullptr);
  unsigned char cmd;
  int tick, slot, index = 0;
  file.ReadCmdHeader(cmd, tick, slot);
  ASSERT_EQ(cmd, dem_customdata);
  uint8_t *pData = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(file.ReadCustomData(&index, &pData), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Error reading demo message data."),
            std::string::npos);
}

} // namespace
