// Every message through a pair of channels: each end registers its side's
// catalogue, the far end sends a filled message with SendNetMsg, the
// datagram is handed over, and the handler operation must see the same
// fields (written again, they give the sender's bits) and the same trace.
// A second test writes channel datagrams to files for the independent
// decoder (tests/wire).
#include "net_chan_test_util.h"
#include "net/netmessages_catalogue.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_cmdkeyvalues.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"

#include "basis1/keyvalues.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// A message as bits, the 6-bit type first.
struct MessageBits {
  std::vector<uint8> bytes;
  int nBits = 0;
  bool operator==(const MessageBits &) const = default;
};

MessageBits BitsOf(INetMessage &msg) {
  MessageBits bits;
  bits.bytes.assign(1 << 16, 0);
  bf_write out(bits.bytes.data(), int(bits.bytes.size()));
  EXPECT_TRUE(msg.WriteToBuffer(out)) << msg.GetName();
  bits.nBits = out.GetNumBitsWritten();
  bits.bytes.resize(size_t(out.GetNumBytesWritten()));
  return bits;
}

// A received message written again. A payload message's reader points into
// the packet (valid only while it is processed), so its bits go through the
// message's payload writer for the rewrite.
template <class T> MessageBits Rewrite(T &msg) {
  if constexpr (requires { msg.m_DataIn, msg.m_DataOut, msg.m_nLength; }) {
    std::vector<uint8> payload(size_t(msg.m_nLength + 7) / 8 + 4);
    bf_read in = msg.m_DataIn;
    msg.m_DataOut.StartWriting(payload.data(), int(payload.size()));
    msg.m_DataOut.WriteBitsFromBuffer(&in, msg.m_nLength);
    MessageBits bits = BitsOf(msg);
    msg.m_DataOut = bf_write();
    return bits;
  } else {
    return BitsOf(msg);
  }
}

struct Arrival {
  std::string operation;
  const INetMessage *msg = nullptr;
  std::string text;
  MessageBits bits;
};

// Both handler faces, recording each arrival while its payload is valid.
class CArrivalRecorder : public IClientMessageHandler, public IServerMessageHandler {
public:
  std::vector<Arrival> m_Arrivals;

#define RECORD_ARRIVAL(operation, type)                                                                      \
  bool operation(type *msg) override {                                                                       \
    m_Arrivals.push_back({#operation, msg, msg->ToString(), Rewrite(*msg)});                                 \
    return true;                                                                                             \
  }
  RECORD_ARRIVAL(ProcessTick, NET_Tick)
  RECORD_ARRIVAL(ProcessStringCmd, NET_StringCmd)
  RECORD_ARRIVAL(ProcessSetConVar, NET_SetConVar)
  RECORD_ARRIVAL(ProcessSignonState, NET_SignonState)
  RECORD_ARRIVAL(ProcessSplitScreenUser, NET_SplitScreenUser)
  RECORD_ARRIVAL(ProcessClientInfo, CLC_ClientInfo)
  RECORD_ARRIVAL(ProcessMove, CLC_Move)
  RECORD_ARRIVAL(ProcessVoiceData, CLC_VoiceData)
  RECORD_ARRIVAL(ProcessBaselineAck, CLC_BaselineAck)
  RECORD_ARRIVAL(ProcessListenEvents, CLC_ListenEvents)
  RECORD_ARRIVAL(ProcessRespondCvarValue, CLC_RespondCvarValue)
  RECORD_ARRIVAL(ProcessSplitPlayerConnect, CLC_SplitPlayerConnect)
  RECORD_ARRIVAL(ProcessFileCRCCheck, CLC_FileCRCCheck)
  RECORD_ARRIVAL(ProcessLoadingProgress, CLC_LoadingProgress)
  RECORD_ARRIVAL(ProcessCmdKeyValues, CLC_CmdKeyValues)
  RECORD_ARRIVAL(ProcessPrint, SVC_Print)
  RECORD_ARRIVAL(ProcessServerInfo, SVC_ServerInfo)
  RECORD_ARRIVAL(ProcessSendTable, SVC_SendTable)
  RECORD_ARRIVAL(ProcessClassInfo, SVC_ClassInfo)
  RECORD_ARRIVAL(ProcessSetPause, SVC_SetPause)
  RECORD_ARRIVAL(ProcessCreateStringTable, SVC_CreateStringTable)
  RECORD_ARRIVAL(ProcessUpdateStringTable, SVC_UpdateStringTable)
  RECORD_ARRIVAL(ProcessVoiceInit, SVC_VoiceInit)
  RECORD_ARRIVAL(ProcessVoiceData, SVC_VoiceData)
  RECORD_ARRIVAL(ProcessSounds, SVC_Sounds)
  RECORD_ARRIVAL(ProcessSetView, SVC_SetView)
  RECORD_ARRIVAL(ProcessFixAngle, SVC_FixAngle)
  RECORD_ARRIVAL(ProcessCrosshairAngle, SVC_CrosshairAngle)
  RECORD_ARRIVAL(ProcessBSPDecal, SVC_BSPDecal)
  RECORD_ARRIVAL(ProcessGameEvent, SVC_GameEvent)
  RECORD_ARRIVAL(ProcessUserMessage, SVC_UserMessage)
  RECORD_ARRIVAL(ProcessEntityMessage, SVC_EntityMessage)
  RECORD_ARRIVAL(ProcessPacketEntities, SVC_PacketEntities)
  RECORD_ARRIVAL(ProcessTempEntities, SVC_TempEntities)
  RECORD_ARRIVAL(ProcessPrefetch, SVC_Prefetch)
  RECORD_ARRIVAL(ProcessMenu, SVC_Menu)
  RECORD_ARRIVAL(ProcessGameEventList, SVC_GameEventList)
  RECORD_ARRIVAL(ProcessGetCvarValue, SVC_GetCvarValue)
  RECORD_ARRIVAL(ProcessSplitScreen, SVC_SplitScreen)
  RECORD_ARRIVAL(ProcessCmdKeyValues, SVC_CmdKeyValues)
  RECORD_ARRIVAL(ProcessPaintmapData, SVC_PaintmapData)
#undef RECORD_ARRIVAL
};

// Payload bits for the messages a test sends; the writers keep pointing here.
template <class T> T *WithPayload(T *msg, int nBits) {
  static std::deque<std::vector<uint8>> s_Store;
  std::vector<uint8> &bytes = s_Store.emplace_back(size_t(nBits + 7) / 8 + 4, uint8(0));
  msg->m_DataOut.StartWriting(bytes.data(), int(bytes.size()));
  for (int i = 0; i < nBits; ++i)
    msg->m_DataOut.WriteOneBit((i * 5 + nBits) % 7 < 3);
  return msg;
}

template <class T> T *Filled(T *msg, const std::function<void(T &)> &fill) {
  fill(*msg);
  return msg;
}

struct MessageRow {
  const char *operation; // the handler operation it must reach
  std::function<INetMessage *()> make;
};

std::vector<MessageRow> ControlRows() {
  return {
      {"ProcessTick", [] { return new NET_Tick(-123456, 0.015f, 0.0025f); }},
      {"ProcessStringCmd", [] { return new NET_StringCmd("say \"over the fen\"; kill"); }},
      {"ProcessSetConVar",
       [] {
         auto *msg = new NET_SetConVar("name", "Wren");
         msg->AddConVar("rate", "30000");
         return msg;
       }},
      {"ProcessSignonState",
       [] {
         auto *msg = new NET_SignonState(4, 17);
         msg->m_nNumServerPlayers = 3;
         msg->m_PlayerList.AddToTail(0xAB);
         msg->SetMapName("fen_crossing");
         return msg;
       }},
      {"ProcessSplitScreenUser", [] { return new NET_SplitScreenUser(0); }},
  };
}

std::vector<MessageRow> ServerToClientRows() {
  return {
      {"ProcessPrint", [] { return new SVC_Print("the bog remembers\n"); }},
      {"ProcessServerInfo",
       [] {
         return Filled<SVC_ServerInfo>(new SVC_ServerInfo, [](SVC_ServerInfo &m) {
           m.m_nProtocol = 7;
           m.m_nServerCount = -70000;
           m.m_bIsDedicated = true;
           m.m_nClientCRC = 0xFFFFFFFFu;
           m.m_nStringTableCRC = 0x89ABCDEFu;
           m.m_nMaxClasses = 300;
           m.m_nMapCRC = 0x01020304u;
           m.m_nPlayerSlot = 2;
           m.m_nMaxClients = 32;
           m.m_fTickInterval = 0.015f;
           m.m_cOS = 'w';
           strcpy(m.m_szGameDir, "marrowfen");
           strcpy(m.m_szMapName, "fen_01");
           strcpy(m.m_szSkyName, "sky_mire");
           strcpy(m.m_szHostName, "Host \"A\"");
         });
       }},
      {"ProcessSendTable",
       [] {
         auto *msg = WithPayload(new SVC_SendTable, 77);
         msg->m_bNeedsDecoder = true;
         return msg;
       }},
      {"ProcessClassInfo",
       [] {
         return Filled<SVC_ClassInfo>(new SVC_ClassInfo, [](SVC_ClassInfo &m) {
           for (int i = 0; i < 3; ++i) {
             SVC_ClassInfo::class_t &c = m.m_Classes[m.m_Classes.AddToTail()];
             c.classID = 2 - i;
             snprintf(c.classname, sizeof(c.classname), "CClass%d", i);
             snprintf(c.datatablename, sizeof(c.datatablename), "DT_Class%d", i);
           }
           m.m_nNumServerClasses = 3;
         });
       }},
      {"ProcessSetPause",
       [] { return Filled<SVC_SetPause>(new SVC_SetPause, [](SVC_SetPause &m) { m.m_bPaused = true; }); }},
      {"ProcessCreateStringTable",
       [] {
         auto *msg = WithPayload(new SVC_CreateStringTable, 801);
         msg->m_szTableName = "modelprecache";
         msg->m_nMaxEntries = 1024;
         msg->m_nNumEntries = 12;
         msg->m_bUserDataFixedSize = true;
         msg->m_nUserDataSize = 2;
         msg->m_nUserDataSizeBits = 12;
         msg->m_bIsFilenames = true;
         return msg;
       }},
      {"ProcessUpdateStringTable",
       [] {
         auto *msg = WithPayload(new SVC_UpdateStringTable, 9);
         msg->m_nTableID = 31;
         msg->m_nChangedEntries = 2;
         return msg;
       }},
      {"ProcessVoiceInit",
       [] {
         return Filled<SVC_VoiceInit>(new SVC_VoiceInit, [](SVC_VoiceInit &m) {
           m.m_szVoiceCodec = "vaudio_speex";
           m.m_nQuality = 5;
         });
       }},
      {"ProcessVoiceData",
       [] {
         auto *msg = WithPayload(new SVC_VoiceData, 1000);
         msg->m_nFromClient = 20;
         msg->m_bProximity = true;
         msg->m_bHearing = true;
         return msg;
       }},
      {"ProcessSounds",
       [] {
         auto *msg = WithPayload(new SVC_Sounds, 300);
         msg->m_nNumSounds = 4;
         return msg;
       }},
      {"ProcessSetView",
       [] { return Filled<SVC_SetView>(new SVC_SetView, [](SVC_SetView &m) { m.m_nEntityIndex = 2047; }); }},
      {"ProcessFixAngle",
       [] {
         return Filled<SVC_FixAngle>(new SVC_FixAngle, [](SVC_FixAngle &m) {
           m.m_bRelative = true;
           m.m_Angle.Init(90.0f, 180.0f, 270.0f);
         });
       }},
      {"ProcessCrosshairAngle",
       [] {
         return Filled<SVC_CrosshairAngle>(new SVC_CrosshairAngle,
                                           [](SVC_CrosshairAngle &m) { m.m_Angle.Init(45.0f, 0.0f, 90.0f); });
       }},
      {"ProcessBSPDecal",
       [] {
         return Filled<SVC_BSPDecal>(new SVC_BSPDecal, [](SVC_BSPDecal &m) {
           m.m_Pos.Init(-128.5f, 64.0f, 1000.25f);
           m.m_nDecalTextureIndex = 511;
           m.m_nEntityIndex = 12;
           m.m_nModelIndex = 2047;
           m.m_bLowPriority = true;
         });
       }},
      {"ProcessGameEvent", [] { return WithPayload(new SVC_GameEvent, 2047); }},
      {"ProcessUserMessage",
       [] {
         auto *msg = WithPayload(new SVC_UserMessage, 4095);
         msg->m_nMsgType = 254;
         return msg;
       }},
      {"ProcessEntityMessage",
       [] {
         auto *msg = WithPayload(new SVC_EntityMessage, 33);
         msg->m_nEntityIndex = 1500;
         msg->m_nClassID = 511;
         return msg;
       }},
      {"ProcessPacketEntities",
       [] {
         auto *msg = WithPayload(new SVC_PacketEntities, 5000);
         msg->m_nMaxEntries = 2047;
         msg->m_bIsDelta = true;
         msg->m_nDeltaFrom = 4000;
         msg->m_nBaseline = 1;
         msg->m_nUpdatedEntries = 60;
         msg->m_bUpdateBaseline = true;
         return msg;
       }},
      {"ProcessTempEntities",
       [] {
         auto *msg = WithPayload(new SVC_TempEntities, 17);
         msg->m_nNumEntries = 255;
         return msg;
       }},
      {"ProcessPrefetch",
       [] {
         return Filled<SVC_Prefetch>(new SVC_Prefetch, [](SVC_Prefetch &m) { m.m_nSoundIndex = 8191; });
       }},
      {"ProcessMenu",
       [] {
         // The reader names its tree "menu"; so does the sender here, so that
         // the trace and the rewritten bits compare whole.
         KeyValues *tree = new KeyValues("menu");
         tree->SetString("title", "Pick one");
         tree->SetInt("level", 2);
         auto *msg = new SVC_Menu(-2, tree);
         tree->deleteThis();
         return msg;
       }},
      {"ProcessGameEventList",
       [] {
         auto *msg = WithPayload(new SVC_GameEventList, 64);
         msg->m_nNumEvents = 511;
         return msg;
       }},
      {"ProcessGetCvarValue",
       [] {
         return Filled<SVC_GetCvarValue>(new SVC_GetCvarValue, [](SVC_GetCvarValue &m) {
           m.m_iCookie = -42;
           m.m_szCvarName = "sv_cheats";
         });
       }},
      {"ProcessSplitScreen",
       [] {
         return Filled<SVC_SplitScreen>(new SVC_SplitScreen, [](SVC_SplitScreen &m) {
           m.m_Type = MSG_SPLITSCREEN_REMOVEUSER;
           m.m_nPlayerIndex = 3;
         });
       }},
      {"ProcessCmdKeyValues",
       [] {
         KeyValues *tree = new KeyValues("ServerCmd", "verb", "hush");
         tree->FindKey("inner", true)->SetInt("depth", 3);
         return new SVC_CmdKeyValues(tree);
       }},
      {"ProcessPaintmapData", [] { return WithPayload(new SVC_PaintmapData, 96); }},
  };
}

std::vector<MessageRow> ClientToServerRows() {
  return {
      {"ProcessClientInfo",
       [] {
         return Filled<CLC_ClientInfo>(new CLC_ClientInfo, [](CLC_ClientInfo &m) {
           m.m_nServerCount = -3;
           m.m_nSendTableCRC = 0xDEADBEEF;
           m.m_nPlatformAccountID = 4000000000u;
           strcpy(m.m_szPlayerName, "Wren of the Fen");
           m.m_nCustomFiles[1] = 0x12345678;
         });
       }},
      {"ProcessMove",
       [] {
         auto *msg = WithPayload(new CLC_Move, 157);
         msg->m_nNewCommands = 15;
         msg->m_nBackupCommands = 7;
         return msg;
       }},
      {"ProcessVoiceData",
       [] {
         auto *msg = WithPayload(new CLC_VoiceData, 64);
         msg->m_xuid = 0x0110000100000042ull;
         return msg;
       }},
      {"ProcessBaselineAck", [] { return new CLC_BaselineAck(-70000, 1); }},
      {"ProcessListenEvents",
       [] {
         auto *msg = new CLC_ListenEvents;
         for (int id : {0, 31, 32, 300, 511})
           msg->SetEvent(id, true);
         return msg;
       }},
      {"ProcessRespondCvarValue",
       [] {
         return Filled<CLC_RespondCvarValue>(new CLC_RespondCvarValue, [](CLC_RespondCvarValue &m) {
           m.m_iCookie = -99;
           m.m_eStatusCode = eQueryCvarValueStatus_ValueIntact;
           strcpy(m.m_szCvarName, "sv_gravity");
           strcpy(m.m_szCvarValue, "800");
         });
       }},
      {"ProcessFileCRCCheck",
       [] {
         return Filled<CLC_FileCRCCheck>(new CLC_FileCRCCheck, [](CLC_FileCRCCheck &m) {
           strcpy(m.m_szPathID, "GAME");
           strcpy(m.m_szFilename, "sounds\\ambient\\marsh.wav");
           m.m_CRC = 0xCAFEF00D;
         });
       }},
      {"ProcessSplitPlayerConnect",
       [] {
         auto *msg = new CLC_SplitPlayerConnect;
         NET_SetConVar::AppendConVar(msg->m_ConVars, "name", "Second");
         return msg;
       }},
      {"ProcessLoadingProgress", [] { return new CLC_LoadingProgress(255); }},
      {"ProcessCmdKeyValues",
       [] {
         KeyValues *tree = new KeyValues("ClanTag", "tag", "FEN");
         tree->FindKey("inner/depth", true)->SetInt("level", 3);
         return new CLC_CmdKeyValues(tree);
       }},
  };
}

// Each end registers its side's catalogue, bound to its recorder. The
// parameter chooses multiplayer framing (with the checksum).
class NetMessagesChannel : public NetChanTest, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    NetChanTest::SetUp();
    if (GetParam())
      UseMultiplayerFraming();
    OpenPair();
    CUtlVector<INetMessage *> messages;
    NetMsg_CreateClientMessages(&m_ServerSide, messages);
    Register(server, messages, m_ServerAccepts);
    messages.RemoveAll();
    SVC_CreateAllMessages(&m_ClientSide, messages);
    Register(client, messages, m_ClientAccepts);
  }

  static void Register(CNetChan *chan, const CUtlVector<INetMessage *> &messages,
                       std::map<int, const INetMessage *> &accepts) {
    for (INetMessage *msg : messages) {
      ASSERT_TRUE(chan->RegisterMessage(msg)) << msg->GetName();
      accepts[msg->GetType()] = msg;
    }
  }

  // Sends the message from one end, hands the datagram to the other and
  // checks what arrived; the acknowledgement goes back so that the next
  // reliable message finds its subchannel free.
  void SendAndCheck(CNetChan *from, CNetChan *to, CArrivalRecorder &recorder,
                    const std::map<int, const INetMessage *> &accepts, const MessageRow &row,
                    bool bForceReliable) {
    std::unique_ptr<INetMessage> sent(row.make());
    SCOPED_TRACE(std::string(sent->GetName()) + (bForceReliable ? " forced reliable" : ""));
    const MessageBits expectedBits = BitsOf(*sent);
    const std::string expectedText = sent->ToString();
    const bool bReliable = sent->IsReliable() || bForceReliable;

    ASSERT_TRUE(from->SendNetMsg(*sent, bForceReliable));
    const Bytes datagram = Send(from);
    const DecodedDatagram d = decoder.Decode(datagram, GetParam());
    EXPECT_EQ(d.hasSubchannel && d.stream[0].present, bReliable);

    recorder.m_Arrivals.clear();
    Deliver(to, datagram);
    ASSERT_EQ(recorder.m_Arrivals.size(), 1u);
    const Arrival &got = recorder.m_Arrivals[0];
    EXPECT_EQ(got.operation, row.operation);
    ASSERT_EQ(accepts.count(sent->GetType()), 1u);
    EXPECT_EQ(got.msg, accepts.at(sent->GetType())) << "the registered object handles it";
    EXPECT_EQ(got.text, expectedText);
    EXPECT_EQ(got.bits, expectedBits) << "fields differ after the trip";

    Deliver(from, Send(to));
  }

  CArrivalRecorder m_ServerSide, m_ClientSide;
  std::map<int, const INetMessage *> m_ServerAccepts, m_ClientAccepts;
};

TEST_P(NetMessagesChannel, EveryMessageCrossesAtItsOwnAndAtForcedReliability) {
  struct Direction {
    CNetChan *from, *to;
    CArrivalRecorder &recorder;
    const std::map<int, const INetMessage *> &accepts;
    std::vector<MessageRow> rows;
  };
  Direction directions[] = {
      {server, client, m_ClientSide, m_ClientAccepts, ServerToClientRows()},
      {client, server, m_ServerSide, m_ServerAccepts, ClientToServerRows()},
  };
  for (Direction &dir : directions) {
    for (const MessageRow &row : ControlRows())
      dir.rows.push_back(row);
    // Every type the receiving end registered is sent.
    ASSERT_EQ(dir.rows.size(), dir.accepts.size());
    for (const MessageRow &row : dir.rows) {
      for (bool bForceReliable : {false, true})
        SendAndCheck(dir.from, dir.to, dir.recorder, dir.accepts, row, bForceReliable);
    }
  }
  EXPECT_EQ(serverHandler.Count("crashed"), 0);
  EXPECT_EQ(clientHandler.Count("crashed"), 0);
}

// A type the receiving end did not register ends the packet: 15, the one
// number below 19 no client message uses, and one above the client's range.
// Both go in the reliable stream, ahead of a command that is then lost.
TEST_P(NetMessagesChannel, AnUnregisteredTypeEndsThePacket) {
  const std::function<INetMessage *()> strangers[] = {
      [] { return WithPayload(new SVC_VoiceData, 8); },
      [] { return new SVC_FixAngle; },
  };
  for (const auto &make : strangers) {
    std::unique_ptr<INetMessage> stranger(make());
    SCOPED_TRACE(stranger->GetName());
    NET_StringCmd after("echo after");
    ASSERT_TRUE(client->SendNetMsg(*stranger, true));
    ASSERT_TRUE(client->SendNetMsg(after));
    const Bytes datagram = Send(client);
    m_ServerSide.m_Arrivals.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Deliver(server, datagram);
    std::string out = testing::internal::GetCapturedStdout();
    out += testing::internal::GetCapturedStderr();
    EXPECT_TRUE(m_ServerSide.m_Arrivals.empty());
    EXPECT_NE(out.find("Netchannel: unknown net message (" + std::to_string(stranger->GetType()) + ") from"),
              std::string::npos)
        << out;
    Deliver(client, Send(server));
  }
}

INSTANTIATE_TEST_SUITE_P(Framing, NetMessagesChannel, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Multiplayer" : "SinglePlayer");
                         });

// Datagrams for the independent decoder: string commands alone, in a small
// reliable block and in one big enough to be cut into fragments, each in
// single-player and multiplayer framing. With QUARN_CHAN_CAPTURE_DIR set the
// sender's datagrams go to <dir>/<framing>/NNN.bin in order, with
// expected.txt listing the command lines the decoder must print.
class NetMessagesChannelCapture : public NetChanTest {};

TEST_F(NetMessagesChannelCapture, StringCommandsAndReliableBlocksForTheDecoder) {
  const char *pDir = getenv("QUARN_CHAN_CAPTURE_DIR");
  for (bool bMultiplayer : {false, true}) {
    SCOPED_TRACE(bMultiplayer ? "multiplayer" : "single player");
    g_Net.bMultiplayer = bMultiplayer;
    OpenPair();
    CArrivalRecorder recorder;
    CUtlVector<INetMessage *> messages;
    SVC_CreateAllMessages(&recorder, messages);
    for (INetMessage *msg : messages)
      ASSERT_TRUE(client->RegisterMessage(msg));

    std::vector<std::string> commands;
    std::vector<Bytes> datagrams;
    auto send = [&](const std::string &text, bool bReliable) {
      NET_StringCmd cmd(text.c_str());
      cmd.SetReliable(bReliable);
      ASSERT_TRUE(server->SendNetMsg(cmd));
      commands.push_back(text);
    };
    auto transmitUntilIdle = [&] {
      for (int i = 0; i < 64 && (datagrams.empty() || server->HasPendingReliableData()); ++i) {
        datagrams.push_back(Send(server));
        Deliver(client, datagrams.back());
        Deliver(server, Send(client));
      }
    };
    send("say unreliable", false);
    transmitUntilIdle();
    send("say one small block", true);
    send("echo second", false);
    transmitUntilIdle();
    for (int i = 0; i < 12; ++i) // 12 x ~250 bytes: several fragments
      send("echo " + std::string(240, char('a' + i)), true);
    transmitUntilIdle();
    EXPECT_FALSE(server->HasPendingReliableData());
    // Single player sends the big block whole; multiplayer cuts it into
    // fragments over at least three datagrams.
    EXPECT_GE(datagrams.size(), bMultiplayer ? 5u : 3u);

    std::vector<std::string> received;
    for (const Arrival &a : recorder.m_Arrivals)
      received.push_back(a.text);
    std::vector<std::string> expected;
    for (const std::string &text : commands)
      expected.push_back("net_StringCmd: \"" + text + "\"");
    EXPECT_EQ(received, expected);

    if (pDir) {
      const std::filesystem::path dir = std::filesystem::path(pDir) / (bMultiplayer ? "mp" : "sp");
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      for (size_t i = 0; i < datagrams.size(); ++i) {
        char name[16];
        snprintf(name, sizeof(name), "%03zu.bin", i);
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(datagrams[i].data()), std::streamsize(datagrams[i].size()));
      }
      std::ofstream list(dir / "expected.txt");
      for (const std::string &text : commands)
        list << "message net_StringCmd \"" << text << "\"\n";
    }
    server->Shutdown(nullptr);
    client->Shutdown(nullptr);
    server = client = nullptr;
  }
}

} // namespace
