// A "HudMsg" from the server to a client, end to end: the shipped server
// library names its index, the engine's "VEngineServer022" sends it to a
// signed-on player, the message crosses the wire encoding, and the client
// state hands it to a client library (the fixture's, which logs what it is
// given) under the index the shipped client library's table gives the same
// name.
#include "engine/client/packet_entities_fixture.h"
#include "engine/server/vengineserver_fixture.h"

#include "basis1/bitbuf.h"
#include "iservergamedll.h"
#include "server/sv_recipientfilter.h"
#include "../../../game/shared/usermessages/usermessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keeps the wire form of every user message the server sends.
class WireChannel final : public FakeNetChannel {
public:
  WireChannel() : FakeNetChannel(NS_SERVER, RecordingPlayerChannel::LoopbackAddress()) {}
  void Shutdown(const char *) override {}
  bool SendNetMsg(INetMessage &msg, bool, bool) override {
    if (msg.GetType() != svc_UserMessage)
      return true;
    unsigned char data[1024];
    bf_write out(data, sizeof(data));
    EXPECT_TRUE(msg.WriteToBuffer(out));
    m_Wire.emplace_back(data, data + out.GetNumBytesWritten());
    return true;
  }
  std::vector<std::vector<unsigned char>> m_Wire;
};

CreateInterfaceFn GameLibraryFactory(const char *pName) {
  CSysModule *pModule = Sys_LoadModule((fs::path(QUARN_ROOT) / "marrowfen" / "bin" / pName).c_str());
  return pModule ? Sys_GetFactory(pModule) : nullptr;
}

class HudMsgDelivery : public VEngineServerTest {};

TEST_F(HudMsgDelivery, ReachesTheClientLibraryAsIndexSix) {
  static CreateInterfaceFn s_Server = GameLibraryFactory("server.dll");
  static CreateInterfaceFn s_Client = GameLibraryFactory("client.dll");
  ASSERT_TRUE(s_Server && s_Client);
  auto *pServerGame = static_cast<IServerGameDLL *>(s_Server(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
  auto *pServerTable = static_cast<IUserMessageTable *>(s_Server(USERMESSAGETABLE_INTERFACE_VERSION, nullptr));
  auto *pClientTable = static_cast<IUserMessageTable *>(s_Client(USERMESSAGETABLE_INTERFACE_VERSION, nullptr));
  ASSERT_TRUE(pServerGame && pServerTable && pClientTable);

  // The server library's name for the index; the engine asks the library.
  int index = -1;
  for (int i = 0; i < pServerTable->Count(); ++i)
    if (std::string(pServerTable->GetName(i)) == "HudMsg")
      index = i;
  ASSERT_EQ(index, 6);
  serverGameDLL = pServerGame;

  WireChannel channel;
  sv.m_Clients[0]->m_NetChannel = &channel;
  CEngineRecipientFilter filter;
  filter.AddAllPlayers();
  filter.MakeReliable();
  bf_write *pBody = m_pEngine->UserMessageBegin(&filter, index, "HudMsg");
  ASSERT_NE(pBody, nullptr);
  pBody->WriteByte(3); // the text channel, then the rest of a HudMsg body
  pBody->WriteFloat(0.5f);
  pBody->WriteFloat(0.25f);
  pBody->WriteString("hello");
  m_pEngine->MessageEnd();
  sv.m_Clients[0]->m_NetChannel = m_Channels[0].get();
  ASSERT_EQ(channel.m_Wire.size(), 1u);

  // The client side: the message read from its wire form and processed.
  const FixtureClientLibrary &library = LoadFixtureClientLibrary();
  ASSERT_NE(library.m_pLog, nullptr);
  library.m_pLog->Clear();
  g_ClientDLL = library.m_pClientDLL;
  const std::vector<unsigned char> &wire = channel.m_Wire[0];
  bf_read in(wire.data(), int(wire.size()));
  ASSERT_EQ(int(in.ReadUBitLong(NETMSG_TYPE_BITS)), svc_UserMessage);
  SVC_UserMessage received;
  ASSERT_TRUE(received.ReadFromBuffer(in));
  EXPECT_EQ(received.m_nMsgType, 6);
  EXPECT_TRUE(GetBaseLocalClient().ProcessUserMessage(&received));
  g_ClientDLL = nullptr;
  ASSERT_EQ(library.m_pLog->LineCount(), 1);
  EXPECT_STREQ(library.m_pLog->Line(0), "usermessage 6 3");
  EXPECT_STREQ(pClientTable->GetName(received.m_nMsgType), "HudMsg");
  EXPECT_EQ(pClientTable->GetSize(received.m_nMsgType), -1) << "variable size on both sides";
}

} // namespace
