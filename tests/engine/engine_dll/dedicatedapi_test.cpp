// The dedicated-server entry's own answers: the host name copy, the child
// number the socket layer reads, and the frame that a quitting engine
// refuses. The whole program runs in the black-box tests.
#include "engine_dll/sys_dedicatedapi.h"

#include "host/engine.h"
#include "net/net_local.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class DedicatedServerAPI : public ::testing::Test {
protected:
  void TearDown() override {
    m_API.SetSubProcessID(0, nullptr);
    eng->SetQuitting(IEngine::QUIT_NOTQUITTING);
  }
  CDedicatedServerAPI m_API;
};

TEST_F(DedicatedServerAPI, HostnameIsCopiedOnlyIntoABufferThatHoldsSomething) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  m_API.UpdateHostname(buffer, 0);
  EXPECT_EQ(buffer[0], 'x');
  m_API.UpdateHostname(nullptr, 4);
  m_API.UpdateHostname(buffer, 1);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], 'x');
}

TEST_F(DedicatedServerAPI, OnlyAPositiveSubProcessIdIsAChildNumber) {
  const struct {
    int id;
    int childNumber;
  } cases[] = {{0, 0}, {3, 3}, {-1, 0}};
  for (const auto &c : cases) {
    m_API.SetSubProcessID(c.id, nullptr);
    EXPECT_EQ(DedicatedServer_GetSubProcessID(), c.id);
    EXPECT_EQ(NET_DedicatedChildNumber(), c.childNumber) << c.id;
  }
  // Without a connected program there is no console to print to.
  EXPECT_FALSE(DedicatedServer_HasConsole());
}

TEST_F(DedicatedServerAPI, AQuittingEngineRunsNoFrame) {
  eng->SetQuitting(IEngine::QUIT_TODESKTOP);
  EXPECT_FALSE(m_API.RunFrame());
  eng->SetQuitting(IEngine::QUIT_RESTART);
  EXPECT_FALSE(m_API.RunFrame());
}

} // namespace
