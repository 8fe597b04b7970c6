#include "host/host_recovery.h"
#include "host_test_util.h"

#include "basis0/logging.h"
#include "console/console.h"
#include "host/host_neighbours.h"

#include <string>

namespace {

std::string CapturedHostError(const char *pMessage) {
  testing::internal::CaptureStdout();
  Host_Error("%s", pMessage);
  return testing::internal::GetCapturedStdout();
}

void RaiseAgain(const char *) { Host_Error("raised while printing"); }

} // namespace

TEST_F(HostTest, HostErrorOutsideAFramePrintsDisconnectsAndReturns) {
  EXPECT_EQ(CapturedHostError("no such model 7"), "\nHost_Error: no such model 7\n\n");
  EXPECT_EQ(Host_DisconnectDepth(), 0);
  // The handling is over: the next error is handled the same way.
  EXPECT_EQ(CapturedHostError("again"), "\nHost_Error: again\n\n");
}

TEST_F(HostTest, HostErrorUnwindsToTheRecoveryPointAndFramesGoOn) {
  hostStateRecoveryArmed = true;
  for (int frame = 0; frame < 2; ++frame) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(Host_Error("bad frame %d", frame), CHostRecoveryUnwind);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nHost_Error: bad frame " + std::to_string(frame) + "\n\n");
  }
}

TEST_F(HostTest, HostErrorFormatsAtMost1023Characters) {
  const std::string longText(2000, 'x');
  const std::string printed = CapturedHostError(longText.c_str());
  EXPECT_EQ(printed, "\nHost_Error: " + std::string(1023, 'x') + "\n\n");
}

using HostDeathTest = HostTest;

TEST_F(HostDeathTest, FatalCases) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Raised again while the first is being handled (here: while its message
  // is printed).
  EXPECT_EXIT(
      {
        LoggingSystem_RegisterLoggingListener(Con_GetLoggingListener());
        Con_SetRedirect(RaiseAgain);
        Host_Error("first");
      },
      testing::ExitedWithCode(100), "Host_Error: recursively entered");
  // A dedicated server has no game to fall back to.
  EXPECT_EXIT(
      {
        g_HostStatus.bDedicated = true;
        Host_Error("lost the map");
      },
      testing::ExitedWithCode(100), "Host_Error: lost the map");
}
