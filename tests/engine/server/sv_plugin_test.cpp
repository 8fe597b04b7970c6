// The server plug-in helpers refuse anything not aimed at a connected
// player, each with its own message, and send nothing.
#include "iserverplugin.h"

#include "basis1/interface.h"
#include "basis1/keyvalues.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Printed(const std::function<void()> &call) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  call();
  return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
}

TEST(ServerPluginHelpers, RequestsForNoPlayerAreRefused) {
  auto *p = static_cast<IServerPluginHelpers *>(CreateInterfaceInternal("ISERVERPLUGINHELPERS001", nullptr));
  ASSERT_NE(p, nullptr);
  KeyValues *pData = new KeyValues("menu");
  KeyValues &data = *pData;
  auto *pPlugin = reinterpret_cast<IServerPluginCallbacks *>(pData); // only its presence is checked
  edict_t *pNoPlayer = reinterpret_cast<edict_t *>(pData);           // no server runs: no edict is a player
  const struct {
    std::function<void()> call;
    const char *pMessage;
  } cases[] = {
      {[&] { p->CreateMessage(nullptr, 1, &data, pPlugin); }, "Invaid pEntity\n"},
      {[&] { p->CreateMessage(pNoPlayer, 1, nullptr, pPlugin); }, "No data keyvalues provided\n"},
      {[&] { p->CreateMessage(pNoPlayer, 1, &data, nullptr); }, "No plugin provided\n"},
      {[&] { p->CreateMessage(pNoPlayer, 1, &data, pPlugin); }, "Invalid entity\n"},
      {[&] { p->ClientCommand(nullptr, "say hi"); },
       "CServerPlugin::ClientCommand:  Some entity tried to stuff 'say hi' to console buffer of entity -1"},
      {[&] { EXPECT_EQ(p->StartQueryCvarValue(nullptr, "rate"), -1); },
       "StartQueryCvarValue: Invalid entity\n"},
  };
  for (const auto &c : cases) {
    const std::string out = Printed(c.call);
    EXPECT_NE(out.find(c.pMessage), std::string::npos) << out;
  }
  pData->deleteThis();
}

} // namespace
