// The client-to-server messages and the key-value commands: every message
// written, read back by a fresh object and compared; the field encodings
// worth pinning; and readers fed truncated and random bytes.
#include "net/netmessages_catalogue.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_cmdkeyvalues.h"
#include "netmessages_test_util.h"

#include "basis1/keyvalues.h"

#include <functional>

namespace {

template <typename T> const T &As(const INetMessage &msg) { return static_cast<const T &>(msg); }

struct RoundTripCase {
  MessageIdentity id;
  std::function<std::unique_ptr<INetMessage>()> makeFilled;
  std::function<void(const INetMessage &sent, const INetMessage &got)> compare;
};

// A payload message's writer owns its bytes; a test keeps them here.
struct PayloadStore {
  uint8_t bytes[64] = {};
};

void FillPayload(bf_write &out, PayloadStore &store, int nBits) {
  out.StartWriting(store.bytes, sizeof(store.bytes));
  for (int i = 0; i < nBits; ++i)
    out.WriteOneBit((i * 7 + 3) % 5 < 2);
}

void ExpectPayload(const bf_read &payload, int nBits) {
  bf_read in = payload;
  for (int i = 0; i < nBits; ++i)
    ASSERT_EQ(in.ReadOneBit(), (i * 7 + 3) % 5 < 2 ? 1 : 0) << "bit " << i;
  EXPECT_FALSE(in.IsOverflowed());
}

PayloadStore g_MoveStore, g_VoiceStore;

std::vector<RoundTripCase> ClientCases() {
  return {
      {{clc_ClientInfo, "clc_ClientInfo", NET_GROUP_GENERIC, true, "ProcessClientInfo"},
       [] {
         auto msg = std::make_unique<CLC_ClientInfo>();
         msg->m_nServerCount = -3;
         msg->m_nSendTableCRC = 0xDEADBEEF;
         msg->m_bIsRelay = true;
         msg->m_nPlatformAccountID = 4000000000u;
         strcpy(msg->m_szPlayerName, "Wren of the Fen");
         msg->m_nCustomFiles[1] = 0x12345678;
         msg->m_nCustomFiles[3] = 1;
         return msg;
       },
       [](const INetMessage &s, const INetMessage &g) {
         const auto &sent = As<CLC_ClientInfo>(s);
         const auto &got = As<CLC_ClientInfo>(g);
         EXPECT_EQ(got.m_nServerCount, sent.m_nServerCount);
         EXPECT_EQ(got.m_nSendTableCRC, sent.m_nSendTableCRC);
         EXPECT_EQ(got.m_bIsRelay, sent.m_bIsRelay);
         EXPECT_EQ(got.m_nPlatformAccountID, sent.m_nPlatformAccountID);
         EXPECT_STREQ(got.m_szPlayerName, sent.m_szPlayerName);
         for (int i = 0; i < CLC_ClientInfo::MAX_CUSTOM_FILES; ++i)
           EXPECT_EQ(got.m_nCustomFiles[i], sent.m_nCustomFiles[i]);
       }},
      {{clc_Move, "clc_Move", NET_GROUP_MOVE, false, "ProcessMove"},
       [] {
         auto msg = std::make_unique<CLC_Move>();
         msg->m_nNewCommands = 15;
         msg->m_nBackupCommands = 7;
         FillPayload(msg->m_DataOut, g_MoveStore, 157);
         return msg;
       },
       [](const INetMessage &, const INetMessage &g) {
         const auto &got = As<CLC_Move>(g);
         EXPECT_EQ(got.m_nNewCommands, 15);
         EXPECT_EQ(got.m_nBackupCommands, 7);
         EXPECT_EQ(got.m_nLength, 157);
         ExpectPayload(got.m_DataIn, 157);
       }},
      {{clc_VoiceData, "clc_VoiceData", NET_GROUP_VOICE, false, "ProcessVoiceData"},
       [] {
         auto msg = std::make_unique<CLC_VoiceData>();
         msg->m_xuid = 0x0110000100000042ull;
         FillPayload(msg->m_DataOut, g_VoiceStore, 64);
         return msg;
       },
       [](const INetMessage &, const INetMessage &g) {
         const auto &got = As<CLC_VoiceData>(g);
         EXPECT_EQ(got.m_xuid, 0x0110000100000042ull);
         EXPECT_EQ(got.m_nLength, 64);
         ExpectPayload(got.m_DataIn, 64);
       }},
      {{clc_BaselineAck, "clc_BaselineAck", NET_GROUP_ENTITIES, true, "ProcessBaselineAck"},
       [] { return std::make_unique<CLC_BaselineAck>(-70000, 1); },
       [](const INetMessage &, const INetMessage &g) {
         EXPECT_EQ(As<CLC_BaselineAck>(g).m_nBaselineTick, -70000);
         EXPECT_EQ(As<CLC_BaselineAck>(g).m_nBaselineNr, 1);
       }},
      {{clc_ListenEvents, "clc_ListenEvents", NET_GROUP_STRINGCMD, true, "ProcessListenEvents"},
       [] {
         auto msg = std::make_unique<CLC_ListenEvents>();
         for (int id : {0, 31, 32, 300, 511})
           msg->SetEvent(id, true);
         return msg;
       },
       [](const INetMessage &, const INetMessage &g) {
         for (int id = 0; id < CLC_ListenEvents::MAX_EVENT_NUMBER; ++id)
           EXPECT_EQ(As<CLC_ListenEvents>(g).IsEventSet(id),
                     id == 0 || id == 31 || id == 32 || id == 300 || id == 511)
               << id;
       }},
      {{clc_RespondCvarValue, "clc_RespondCvarValue", NET_GROUP_GENERIC, true, "ProcessRespondCvarValue"},
       [] {
         auto msg = std::make_unique<CLC_RespondCvarValue>();
         msg->m_iCookie = -99;
         msg->m_eStatusCode = eQueryCvarValueStatus_CvarProtected;
         strcpy(msg->m_szCvarName, "sv_secret");
         return msg;
       },
       [](const INetMessage &, const INetMessage &g) {
         const auto &got = As<CLC_RespondCvarValue>(g);
         EXPECT_EQ(got.m_iCookie, -99);
         EXPECT_EQ(got.m_eStatusCode, eQueryCvarValueStatus_CvarProtected);
         EXPECT_STREQ(got.m_szCvarName, "sv_secret");
         EXPECT_STREQ(got.m_szCvarValue, "");
       }},
      {{clc_FileCRCCheck, "clc_FileCRCCheck", NET_GROUP_GENERIC, true, "ProcessFileCRCCheck"},
       [] {
         auto msg = std::make_unique<CLC_FileCRCCheck>();
         strcpy(msg->m_szPathID, "custom_path");
         strcpy(msg->m_szFilename, "sounds\\ambient\\marsh.wav");
         msg->m_CRC = 0xCAFEF00D;
         return msg;
       },
       [](const INetMessage &, const INetMessage &g) {
         const auto &got = As<CLC_FileCRCCheck>(g);
         EXPECT_STREQ(got.m_szPathID, "custom_path");
         EXPECT_STREQ(got.m_szFilename, "sounds\\ambient\\marsh.wav");
         EXPECT_EQ(got.m_CRC, 0xCAFEF00Du);
       }},
      {{clc_LoadingProgress, "clc_LoadingProgress", NET_GROUP_GENERIC, true, "ProcessLoadingProgress"},
       [] { return std::make_unique<CLC_LoadingProgress>(255); },
       [](const INetMessage &, const INetMessage &g) {
         EXPECT_EQ(As<CLC_LoadingProgress>(g).m_nProgress, 255);
       }},
      {{clc_SplitPlayerConnect, "clc_SplitPlayerConnect", NET_GROUP_GENERIC, true,
        "ProcessSplitPlayerConnect"},
       [] {
         auto msg = std::make_unique<CLC_SplitPlayerConnect>();
         NET_SetConVar::AppendConVar(msg->m_ConVars, "name", "Second");
         NET_SetConVar::AppendConVar(msg->m_ConVars, "cl_team", "2");
         return msg;
       },
       [](const INetMessage &, const INetMessage &g) {
         const auto &got = As<CLC_SplitPlayerConnect>(g).m_ConVars;
         ASSERT_EQ(got.Count(), 2);
         EXPECT_STREQ(got[1].name, "cl_team");
         EXPECT_STREQ(got[1].value, "2");
       }},
      {{clc_CmdKeyValues, "clc_CmdKeyValues", NET_GROUP_GENERIC, true, "ProcessCmdKeyValues"},
       [] {
         KeyValues *pTree = new KeyValues("ClanTag", "tag", "FEN");
         pTree->FindKey("inner/depth", true)->SetInt("level", 3);
         return std::make_unique<CLC_CmdKeyValues>(pTree);
       },
       [](const INetMessage &, const INetMessage &g) {
         KeyValues *pTree = As<CLC_CmdKeyValues>(g).GetKeyValues();
         ASSERT_NE(pTree, nullptr);
         EXPECT_STREQ(pTree->GetName(), "ClanTag");
         EXPECT_STREQ(pTree->GetString("tag"), "FEN");
         EXPECT_EQ(pTree->GetInt("inner/depth/level"), 3);
       }},
  };
}

// The catalogue gives the fresh receivers, in registration order after the
// five control messages.
TEST(NetMessagesClient, EveryMessageSurvivesTheRoundTrip) {
  CRecordingHandler handler;
  CUtlVector<INetMessage *> receivers;
  NetMsg_CreateClientMessages(&handler, receivers);
  const std::vector<RoundTripCase> cases = ClientCases();
  ASSERT_EQ(receivers.Count(), 5 + int(cases.size()));

  for (const RoundTripCase &c : cases) {
    SCOPED_TRACE(c.id.name);
    INetMessage *got = nullptr;
    for (INetMessage *msg : receivers)
      got = msg->GetType() == c.id.type ? msg : got;
    ASSERT_NE(got, nullptr);
    std::unique_ptr<INetMessage> sent = c.makeFilled();
    ExpectIdentity(*sent, c.id);
    ExpectIdentity(*got, c.id);

    const WireMessage wire = WriteMessage(*sent);
    int nBitsRead = 0;
    ASSERT_TRUE(ReadMessage(wire.bytes, *got, &nBitsRead));
    EXPECT_EQ(nBitsRead, wire.bits);
    c.compare(*sent, *got);
    EXPECT_EQ(TraceOf(*got), TraceOf(*sent));

    // Process hands the message to its own operation.
    EXPECT_TRUE(got->Process());
    EXPECT_EQ(handler.m_LastOperation, c.id.operation);
    EXPECT_EQ(handler.m_pLastMessage, got);

    for (size_t n = 0; n < wire.bytes.size(); ++n)
      EXPECT_FALSE(ReadMessage(std::vector<uint8_t>(wire.bytes.begin(), wire.bytes.begin() + n), *got))
          << n << " bytes";
  }
  for (INetMessage *msg : receivers)
    delete msg;
}

TEST(NetMessagesClient, TraceTexts) {
  CLC_ClientInfo info;
  info.m_nSendTableCRC = 4000000000u;
  CLC_Move move;
  move.m_nNewCommands = 2;
  move.m_nBackupCommands = 1;
  move.m_nLength = 9;
  CLC_VoiceData voice;
  voice.m_nLength = 17;
  CLC_ListenEvents events;
  events.SetEvent(3, true);
  events.SetEvent(400, true);
  CLC_RespondCvarValue respond;
  respond.m_iCookie = 12;
  respond.m_eStatusCode = eQueryCvarValueStatus_ValueIntact;
  strcpy(respond.m_szCvarValue, "1.5");
  CLC_FileCRCCheck crc;
  strcpy(crc.m_szPathID, "GAME");
  strcpy(crc.m_szFilename, "models\\a.mdl");
  CLC_SplitPlayerConnect split;
  NET_SetConVar::AppendConVar(split.m_ConVars, "name", "b");
  CLC_CmdKeyValues none;
  CLC_CmdKeyValues named(new KeyValues("Vote"));
  SVC_CmdKeyValues server(new KeyValues("Menu"));

  const struct {
    const INetMessage &msg;
    const char *text;
  } cases[] = {
      {info, "clc_ClientInfo: SendTableCRC 4000000000"},
      {move, "clc_Move: backup 1, new 2, bytes 2"},
      {voice, "clc_VoiceData: 3 bytes"},
      {CLC_BaselineAck(81, 0), "clc_BaselineAck: tick 81"},
      {events, "clc_ListenEvents: registered events 2"},
      {respond, "clc_RespondCvarValue: status: 0, value: 1.5, cookie: 12"},
      {crc, "clc_FileCRCCheck: path: GAME, file: models\\a.mdl"},
      {CLC_LoadingProgress(40), "clc_LoadingProgress: LoadingProgress 40"},
      {split, "clc_SplitPlayerConnect: 1 userinfo vars"},
      {none, "clc_CmdKeyValues: <<null>>"},
      {named, "clc_CmdKeyValues: Vote"},
      {server, "svc_CmdKeyValues: Menu"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(c.msg.ToString(), c.text);
}

// The fields after the type: reserved bit, path code, path text, prefix code,
// the rest of the name, CRC.
struct FileCheckWire {
  unsigned pathCode;
  std::string pathText;
  unsigned prefixCode;
  std::string rest;
};

FileCheckWire DecodeFileCheck(const WireMessage &wire) {
  bf_read in(wire.bytes.data(), int(wire.bytes.size()));
  in.ReadUBitLong(NETMSG_TYPE_BITS);
  EXPECT_EQ(in.ReadOneBit(), 0);
  FileCheckWire out;
  char text[300];
  out.pathCode = in.ReadUBitLong(2);
  if (out.pathCode == 0) {
    in.ReadString(text, sizeof(text));
    out.pathText = text;
  }
  out.prefixCode = in.ReadUBitLong(3);
  in.ReadString(text, sizeof(text));
  out.rest = text;
  in.ReadULong();
  EXPECT_FALSE(in.IsOverflowed());
  return out;
}

TEST(NetMessagesClient, FileCRCCheckCodesPathsAndPrefixes) {
  const struct {
    const char *path;
    const char *file;
    unsigned pathCode;
    unsigned prefixCode;
    const char *rest;
    const char *arrivedPath;
    const char *arrivedFile;
  } cases[] = {
      {"GAME", "Models/foo.mdl", 1, 2, "foo.mdl", "GAME", "models\\foo.mdl"},
      {"game", "modelsx/foo.mdl", 1, 0, "modelsx/foo.mdl", "GAME", "modelsx/foo.mdl"},
      {"Mod", "materials\\a\\b.vmt", 2, 1, "a\\b.vmt", "MOD", "materials\\a\\b.vmt"},
      {"BSP", "SCRIPTS/x.txt", 0, 4, "x.txt", "BSP", "scripts\\x.txt"},
      {"", "sounds/", 0, 3, "", "", "sounds\\"},
      {"GAMES", "models", 0, 0, "models", "GAMES", "models"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    CLC_FileCRCCheck sent;
    strcpy(sent.m_szPathID, c.path);
    strcpy(sent.m_szFilename, c.file);
    sent.m_CRC = 7;
    const WireMessage wire = WriteMessage(sent);
    const FileCheckWire fields = DecodeFileCheck(wire);
    EXPECT_EQ(fields.pathCode, c.pathCode);
    EXPECT_EQ(fields.pathText, c.pathCode == 0 ? c.path : "");
    EXPECT_EQ(fields.prefixCode, c.prefixCode);
    EXPECT_EQ(fields.rest, c.rest);

    CLC_FileCRCCheck got;
    ASSERT_TRUE(ReadMessage(wire.bytes, got));
    EXPECT_STREQ(got.m_szPathID, c.arrivedPath);
    EXPECT_STREQ(got.m_szFilename, c.arrivedFile);
    EXPECT_EQ(got.m_CRC, 7u);
  }
}

TEST(NetMessagesClient, FileCRCCheckRefusesUnknownCodes) {
  const struct {
    unsigned pathCode;
    unsigned prefixCode;
    bool ok;
  } cases[] = {{0, 0, true}, {2, 4, true}, {3, 0, false}, {1, 5, false}, {1, 7, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.pathCode << "/" << c.prefixCode);
    std::vector<uint8_t> storage(64);
    bf_write out(storage.data(), int(storage.size()));
    out.WriteUBitLong(clc_FileCRCCheck, NETMSG_TYPE_BITS);
    out.WriteOneBit(1); // reserved: ignored by the reader
    out.WriteUBitLong(c.pathCode, 2);
    if (c.pathCode == 0)
      out.WriteString("p");
    out.WriteUBitLong(c.prefixCode, 3);
    out.WriteString("f");
    out.WriteULong(1);
    storage.resize(out.GetNumBytesWritten());
    CLC_FileCRCCheck got;
    EXPECT_EQ(ReadMessage(storage, got), c.ok);
  }
}

TEST(NetMessagesClient, ClientInfoSpendsOneBitPerMissingCustomFile) {
  CLC_ClientInfo sent;
  strcpy(sent.m_szPlayerName, "abc");
  const int nFixedBits = NETMSG_TYPE_BITS + 32 + 32 + 1 + 32 + 4 * 8;
  EXPECT_EQ(WriteMessage(sent).bits, nFixedBits + 4);
  sent.m_nCustomFiles[2] = 0xFFFFFFFF;
  EXPECT_EQ(WriteMessage(sent).bits, nFixedBits + 4 + 32);

  // The player name is cut to its 32-byte field on reading.
  std::vector<uint8_t> storage(128);
  bf_write out(storage.data(), int(storage.size()));
  out.WriteUBitLong(clc_ClientInfo, NETMSG_TYPE_BITS);
  out.WriteLong(1);
  out.WriteULong(2);
  out.WriteOneBit(0);
  out.WriteULong(3);
  out.WriteString(std::string(40, 'n').c_str());
  out.WriteUBitLong(0, 4);
  storage.resize(out.GetNumBytesWritten());
  CLC_ClientInfo got;
  ASSERT_TRUE(ReadMessage(storage, got));
  EXPECT_EQ(std::string(got.m_szPlayerName), std::string(31, 'n'));
}

TEST(NetMessagesClient, ListenEventsWordOrder) {
  CLC_ListenEvents sent;
  sent.SetEvent(33, true); // bit 1 of word 1
  sent.SetEvent(511, true);
  const WireMessage wire = WriteMessage(sent);
  ASSERT_EQ(wire.bits, NETMSG_TYPE_BITS + 512);
  bf_read in(wire.bytes.data(), int(wire.bytes.size()));
  in.ReadUBitLong(NETMSG_TYPE_BITS);
  uint32_t words[16];
  for (uint32_t &w : words)
    w = in.ReadUBitLong(32);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[1], 2u);
  EXPECT_EQ(words[15], 0x80000000u);
}

// The payload reader is bounded to the payload, and the packet reader moves
// past it to the next message.
TEST(NetMessagesClient, MovePayloadIsBoundedAndSkipped) {
  PayloadStore store;
  CLC_Move sent;
  sent.m_nNewCommands = 1;
  FillPayload(sent.m_DataOut, store, 20);
  std::vector<uint8_t> storage(64);
  bf_write out(storage.data(), int(storage.size()));
  ASSERT_TRUE(sent.WriteToBuffer(out));
  out.WriteUBitLong(0x2A5, 10); // whatever follows in the packet
  storage.resize(out.GetNumBytesWritten());

  bf_read in(storage.data(), int(storage.size()));
  ASSERT_EQ(int(in.ReadUBitLong(NETMSG_TYPE_BITS)), clc_Move);
  CLC_Move got;
  ASSERT_TRUE(got.ReadFromBuffer(in));
  EXPECT_EQ(in.ReadUBitLong(10), 0x2A5u);
  ExpectPayload(got.m_DataIn, 20);
  bf_read payload = got.m_DataIn;
  payload.ReadUBitLong(20);
  payload.ReadUBitLong(16); // into the next message's byte and beyond
  EXPECT_TRUE(payload.IsOverflowed());

  // A length running past the packet fails.
  std::vector<uint8_t> shortPacket(8);
  bf_write liar(shortPacket.data(), int(shortPacket.size()));
  liar.WriteUBitLong(clc_Move, NETMSG_TYPE_BITS);
  liar.WriteUBitLong(1, 4);
  liar.WriteUBitLong(0, 3);
  liar.WriteUBitLong(40, 16); // 40 bits claimed, 35 left
  EXPECT_FALSE(ReadMessage(shortPacket, got));
}

TEST(NetMessagesClient, PayloadLongerThanItsLengthFieldIsRefused) {
  std::vector<uint8_t> big(8192 + 4);
  for (bool bVoice : {false, true}) {
    std::unique_ptr<INetMessage> msg;
    if (bVoice) {
      auto voice = std::make_unique<CLC_VoiceData>();
      voice->m_DataOut.StartWriting(big.data(), int(big.size()));
      voice->m_DataOut.WriteBits(big.data(), 65536);
      msg = std::move(voice);
    } else {
      auto move = std::make_unique<CLC_Move>();
      move->m_DataOut.StartWriting(big.data(), int(big.size()));
      move->m_DataOut.WriteBits(big.data(), 65536);
      msg = std::move(move);
    }
    EXPECT_EQ(WriteMessage(*msg, false).bits, 0) << msg->GetName();
  }
}

// --- Key-value commands --------------------------------------------------------

class CServerHandler : public IServerMessageHandler {
public:
  int m_nCmdKeyValues = 0;
#define IGNORE_OPERATION(operation, type)                                                                    \
  bool operation(type *) override { return false; }
  IGNORE_OPERATION(ProcessTick, NET_Tick)
  IGNORE_OPERATION(ProcessStringCmd, NET_StringCmd)
  IGNORE_OPERATION(ProcessSetConVar, NET_SetConVar)
  IGNORE_OPERATION(ProcessSignonState, NET_SignonState)
  IGNORE_OPERATION(ProcessSplitScreenUser, NET_SplitScreenUser)
  IGNORE_OPERATION(ProcessPrint, SVC_Print)
  IGNORE_OPERATION(ProcessServerInfo, SVC_ServerInfo)
  IGNORE_OPERATION(ProcessSendTable, SVC_SendTable)
  IGNORE_OPERATION(ProcessClassInfo, SVC_ClassInfo)
  IGNORE_OPERATION(ProcessSetPause, SVC_SetPause)
  IGNORE_OPERATION(ProcessCreateStringTable, SVC_CreateStringTable)
  IGNORE_OPERATION(ProcessUpdateStringTable, SVC_UpdateStringTable)
  IGNORE_OPERATION(ProcessVoiceInit, SVC_VoiceInit)
  IGNORE_OPERATION(ProcessVoiceData, SVC_VoiceData)
  IGNORE_OPERATION(ProcessSounds, SVC_Sounds)
  IGNORE_OPERATION(ProcessSetView, SVC_SetView)
  IGNORE_OPERATION(ProcessFixAngle, SVC_FixAngle)
  IGNORE_OPERATION(ProcessCrosshairAngle, SVC_CrosshairAngle)
  IGNORE_OPERATION(ProcessBSPDecal, SVC_BSPDecal)
  IGNORE_OPERATION(ProcessGameEvent, SVC_GameEvent)
  IGNORE_OPERATION(ProcessUserMessage, SVC_UserMessage)
  IGNORE_OPERATION(ProcessEntityMessage, SVC_EntityMessage)
  IGNORE_OPERATION(ProcessPacketEntities, SVC_PacketEntities)
  IGNORE_OPERATION(ProcessTempEntities, SVC_TempEntities)
  IGNORE_OPERATION(ProcessPrefetch, SVC_Prefetch)
  IGNORE_OPERATION(ProcessMenu, SVC_Menu)
  IGNORE_OPERATION(ProcessGameEventList, SVC_GameEventList)
  IGNORE_OPERATION(ProcessGetCvarValue, SVC_GetCvarValue)
  IGNORE_OPERATION(ProcessSplitScreen, SVC_SplitScreen)
  IGNORE_OPERATION(ProcessPaintmapData, SVC_PaintmapData)
#undef IGNORE_OPERATION
  bool ProcessCmdKeyValues(SVC_CmdKeyValues *) override {
    ++m_nCmdKeyValues;
    return true;
  }
};

TEST(NetMessagesKeyValues, ServerCommandRoundTripsBigEndian) {
  SVC_CmdKeyValues sent(new KeyValues("Cmd", "count", 1));
  ExpectIdentity(sent,
                 {svc_CmdKeyValues, "svc_CmdKeyValues", NET_GROUP_GENERIC, true, "ProcessCmdKeyValues"});
  const WireMessage wire = WriteMessage(sent);

  // type 1 "Cmd" 0, then the child: type int, "count" 0, 00 00 00 01, end 11, end 11.
  const std::vector<uint8_t> tree = {0, 'C', 'm', 'd', 0, 2, 'c', 'o', 'u', 'n', 't', 0, 0, 0, 0, 1, 11, 11};
  bf_read in(wire.bytes.data(), int(wire.bytes.size()));
  in.ReadUBitLong(NETMSG_TYPE_BITS);
  ASSERT_EQ(in.ReadLong(), int(tree.size()));
  std::vector<uint8_t> bytes(tree.size());
  in.ReadBytes(bytes.data(), int(bytes.size()));
  EXPECT_EQ(bytes, tree);

  SVC_CmdKeyValues got;
  CServerHandler handler;
  got.m_pMessageHandler = &handler;
  ASSERT_TRUE(ReadMessage(wire.bytes, got));
  EXPECT_STREQ(got.GetKeyValues()->GetName(), "Cmd");
  EXPECT_EQ(got.GetKeyValues()->GetInt("count"), 1);
  EXPECT_TRUE(got.Process());
  EXPECT_EQ(handler.m_nCmdKeyValues, 1);

  // The same object read again holds only the new tree.
  SVC_CmdKeyValues other(new KeyValues("Other", "x", "y"));
  ASSERT_TRUE(ReadMessage(WriteMessage(other).bytes, got));
  EXPECT_STREQ(got.GetKeyValues()->GetName(), "Other");
  EXPECT_EQ(got.GetKeyValues()->FindKey("count"), nullptr);
}

TEST(NetMessagesKeyValues, WriterWithoutTreeWritesNothing) {
  CLC_CmdKeyValues empty;
  EXPECT_EQ(WriteMessage(empty, false).bits, 0);
}

std::vector<uint8_t> CmdKeyValuesBytes(int32_t nCount, const std::vector<uint8_t> &body) {
  std::vector<uint8_t> storage(body.size() + 16);
  bf_write out(storage.data(), int(storage.size()));
  out.WriteUBitLong(clc_CmdKeyValues, NETMSG_TYPE_BITS);
  out.WriteLong(nCount);
  out.WriteBytes(body.data(), int(body.size()));
  storage.resize(out.GetNumBytesWritten());
  return storage;
}

TEST(NetMessagesKeyValues, ReaderRefusesBadCountsAndBrokenTrees) {
  const std::vector<uint8_t> whole = {0, 'K', 0, 1, 'a', 0, 'b', 0, 11, 11};
  const std::vector<uint8_t> broken = {0, 'K', 0, 1, 'a', 0, 'b', 0}; // no end bytes
  const struct {
    const char *what;
    int32_t count;
    const std::vector<uint8_t> &body;
    bool ok;
  } cases[] = {
      {"whole", int32_t(whole.size()), whole, true},
      {"negative count", -1, whole, false},
      {"most negative count", INT32_MIN, whole, false},
      {"count past the packet", int32_t(whole.size()) + 2, whole, false},
      {"huge count", INT32_MAX, whole, false},
      {"zero count", 0, whole, false},
      {"not a whole tree", int32_t(broken.size()), broken, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CLC_CmdKeyValues got;
    EXPECT_EQ(ReadMessage(CmdKeyValuesBytes(c.count, c.body), got), c.ok);
    if (c.ok) {
      EXPECT_STREQ(got.GetKeyValues()->GetString("a"), "b");
    }
  }
}

TEST(NetMessagesKeyValues, ReadersSurviveRandomTrees) {
  std::mt19937 rng(99);
  CLC_CmdKeyValues got;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> body(rng() % 48);
    for (uint8_t &b : body)
      b = uint8_t(rng() % 4 == 0 ? 11 : rng() % 9); // mostly type bytes and ends
    ReadMessage(CmdKeyValuesBytes(int32_t(body.size()), body), got);
    EXPECT_FALSE(TraceOf(got).empty());
  }
}

TEST(NetMessagesClient, ReadersSurviveRandomBytes) {
  CRecordingHandler handler;
  CUtlVector<INetMessage *> messages;
  NetMsg_CreateClientMessages(&handler, messages);
  messages.AddToTail(new SVC_CmdKeyValues);
  uint32_t seed = 100;
  for (INetMessage *msg : messages) {
    SCOPED_TRACE(msg->GetName());
    ExpectSurvivesRandomBytes(*msg, seed++);
    delete msg;
  }
}

} // namespace
