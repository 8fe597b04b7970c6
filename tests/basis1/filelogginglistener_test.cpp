// The file logging listener: channel-to-file routing, slot reuse and limits,
// through the real file system module.
#include "basis1/filelogginglistener.h"
#include "basis1/interface_connect.h"
#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>

namespace {

class FileLoggingListenerTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSavedFileSystem = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
  }
  void TearDown() override { g_pFullFileSystem = m_pSavedFileSystem; }

  static void Send(CFileLoggingListener &listener, LoggingChannelID_t channel, const char *pText,
                   int flags = 0) {
    LoggingContext_t context{channel, flags, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR};
    listener.Log(&context, pText);
  }
  std::string Path(const char *pName) const { return m_Folder / pName; }
  std::string Contents(const char *pName) const { return ReadFileText(Path(pName)); }

  static std::string ReadFileText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScratchFolder m_Folder;
  IFileSystem *m_pSavedFileSystem = nullptr;
};

TEST_F(FileLoggingListenerTest, AssignedChannelsWriteInLoggingOrderAndFlushAtOnce) {
  CFileLoggingListener listener;
  const int nSlot = listener.OpenLogFile(Path("both.log").c_str(), "w", nullptr);
  ASSERT_EQ(nSlot, 0);
  listener.AssignLogChannel(3, nSlot);
  listener.AssignLogChannel(7, nSlot);

  Send(listener, 3, "one\n");
  Send(listener, 7, "two\n");
  Send(listener, 5, "unassigned\n");
  Send(listener, 3, "console only\n", LCF_CONSOLE_ONLY);
  Send(listener, 3, "three\n");
  // Read while the file is still open: every message is flushed.
  EXPECT_EQ(Contents("both.log"), "one\ntwo\nthree\n");

  listener.UnassignLogChannel(7);
  Send(listener, 7, "gone\n");
  EXPECT_EQ(Contents("both.log"), "one\ntwo\nthree\n");
}

TEST_F(FileLoggingListenerTest, ClosingUnassignsTheSlotsChannels) {
  CFileLoggingListener listener;
  const int nFirst = listener.OpenLogFile(Path("first.log").c_str(), "w", nullptr);
  listener.AssignLogChannel(2, nFirst);
  listener.CloseLogFile(nFirst);
  listener.CloseLogFile(-1); // ignored

  // The freed slot is reused; the old channel no longer points at it.
  const int nSecond = listener.OpenLogFile(Path("second.log").c_str(), "w", nullptr);
  EXPECT_EQ(nSecond, nFirst);
  Send(listener, 2, "stale\n");
  EXPECT_EQ(Contents("first.log"), "");
  EXPECT_EQ(Contents("second.log"), "");
}

TEST_F(FileLoggingListenerTest, SeventeenthOpenGivesMinusOne) {
  CFileLoggingListener listener;
  for (int i = 0; i < FILE_LOGGING_MAX_FILES; ++i) {
    const std::string name = "f" + std::to_string(i) + ".log";
    EXPECT_EQ(listener.OpenLogFile(Path(name.c_str()).c_str(), "w", nullptr), i);
  }
  EXPECT_EQ(listener.OpenLogFile(Path("extra.log").c_str(), "w", nullptr), -1);
}

TEST_F(FileLoggingListenerTest, FailedOpenReturnsItsSlotButLeavesItFree) {
  CFileLoggingListener listener;
  EXPECT_EQ(listener.OpenLogFile(Path("missing/folder/x.log").c_str(), "w", nullptr), 0);
  listener.AssignLogChannel(1, 0);
  Send(listener, 1, "nowhere\n"); // no file behind the slot: nothing happens
  EXPECT_EQ(listener.OpenLogFile(Path("real.log").c_str(), "w", nullptr), 0);
}

TEST_F(FileLoggingListenerTest, AssignAllAndResetCoverEveryChannel) {
  CFileLoggingListener listener;
  const int nSlot = listener.OpenLogFile(Path("all.log").c_str(), "w", nullptr);
  listener.AssignAllLogChannels(nSlot);
  Send(listener, 0, "a");
  Send(listener, MAX_LOGGING_CHANNEL_COUNT - 1, "b");
  listener.ResetLogChannels();
  Send(listener, 0, "c");
  // Out-of-range ids and slots are refused, never indexed.
  listener.AssignLogChannel(MAX_LOGGING_CHANNEL_COUNT, nSlot);
  listener.AssignLogChannel(4, FILE_LOGGING_MAX_FILES);
  Send(listener, 4, "d");
  Send(listener, -1, "e");
  EXPECT_EQ(Contents("all.log"), "ab");
}

} // namespace
