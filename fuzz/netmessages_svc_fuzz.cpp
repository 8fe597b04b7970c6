// Server-to-client message bodies, as a client receives them from a server
// or a demo: every reader over any bytes. A reader that accepts keeps within
// the packet, its payload reader covers exactly the announced bits, and a
// message without a payload can be written again and then reads back the same.
//
// Input: a byte choosing the message, then the body after the type number.
#include "basis1/keyvalues.h"
#include "fuzz_support.h"
#include "net/netmessages_catalogue.h"
#include "net/netmessages_svc.h"

#include <memory>

namespace {

bf_read *PayloadOf(INetMessage *m, int *pLength) {
  switch (m->GetType()) {
#define PAYLOAD(type, cls)                                                                                   \
  case type:                                                                                                 \
    *pLength = static_cast<cls *>(m)->m_nLength;                                                             \
    return &static_cast<cls *>(m)->m_DataIn;
    PAYLOAD(svc_SendTable, SVC_SendTable)
    PAYLOAD(svc_CreateStringTable, SVC_CreateStringTable)
    PAYLOAD(svc_UpdateStringTable, SVC_UpdateStringTable)
    PAYLOAD(svc_VoiceData, SVC_VoiceData)
    PAYLOAD(svc_Sounds, SVC_Sounds)
    PAYLOAD(svc_UserMessage, SVC_UserMessage)
    PAYLOAD(svc_EntityMessage, SVC_EntityMessage)
    PAYLOAD(svc_GameEvent, SVC_GameEvent)
    PAYLOAD(svc_PacketEntities, SVC_PacketEntities)
    PAYLOAD(svc_TempEntities, SVC_TempEntities)
    PAYLOAD(svc_GameEventList, SVC_GameEventList)
    PAYLOAD(svc_PaintmapData, SVC_PaintmapData)
#undef PAYLOAD
  default:
    return nullptr;
  }
}

struct Catalogue {
  CUtlVector<INetMessage *> messages;
  // The client's catalogue without its leading control messages, so that the
  // selector byte keeps naming the same server-to-client message.
  Catalogue() {
    SVC_CreateAllMessages(nullptr, messages);
    while (messages.Count() && messages[0]->GetType() < svc_ServerInfo) {
      delete messages[0];
      messages.Remove(0);
    }
  }
  ~Catalogue() {
    for (INetMessage *m : messages)
      delete m;
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Catalogue s_Catalogue;
  if (size < 1)
    return 0;
  INetMessage *m = s_Catalogue.messages[data[0] % s_Catalogue.messages.Count()];
  const std::vector<uint8_t> body(data + 1, data + size); // exactly the packet, for the sanitizers

  bf_read in(body.data(), int(body.size()));
  if (!m->ReadFromBuffer(in)) {
    m->ToString();
    return 0;
  }
  FUZZ_CHECK(!in.IsOverflowed() && in.GetNumBitsLeft() >= 0);
  m->ToString();

  int nLength = 0;
  if (bf_read *pPayload = PayloadOf(m, &nLength)) {
    bf_read payload = *pPayload;
    for (int i = 0; i < nLength; ++i)
      payload.ReadOneBit();
    FUZZ_CHECK(!payload.IsOverflowed());
    return 0;
  }

  // Writing settles the message in its written form (a world decal drops
  // its model index, for one); from then on it reads back unchanged.
  std::string settled;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<uint8_t> again(body.size() + 64);
    bf_write out(again.data(), int(again.size()));
    FUZZ_CHECK(m->WriteToBuffer(out));
    bf_read back(again.data(), out.GetNumBytesWritten(), out.GetNumBitsWritten());
    FUZZ_CHECK(int(back.ReadUBitLong(NETMSG_TYPE_BITS)) == m->GetType());
    FUZZ_CHECK(m->ReadFromBuffer(back));
    FUZZ_CHECK(pass == 0 || settled == m->ToString());
    settled = m->ToString();
  }
  return 0;
}

// --- Seeds: one written message of several kinds.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  Catalogue catalogue;
  std::vector<FuzzSeed> seeds;
  auto add = [&](INetMessage &msg) {
    int index = 0;
    while (catalogue.messages[index]->GetType() != msg.GetType())
      ++index;
    std::vector<uint8_t> bytes(2048);
    bf_write out(bytes.data(), int(bytes.size()));
    if (!msg.WriteToBuffer(out))
      abort();
    // The seed is the choice byte and the body after the type number.
    bf_read in(bytes.data(), out.GetNumBytesWritten(), out.GetNumBitsWritten());
    in.ReadUBitLong(NETMSG_TYPE_BITS);
    std::vector<uint8_t> seed(1, uint8_t(index));
    bf_write body(nullptr, 0);
    std::vector<uint8_t> rest(bytes.size());
    body.StartWriting(rest.data(), int(rest.size()));
    body.WriteBitsFromBuffer(&in, out.GetNumBitsWritten() - NETMSG_TYPE_BITS);
    seed.insert(seed.end(), rest.begin(), rest.begin() + body.GetNumBytesWritten());
    seeds.push_back({msg.GetName(), seed});
  };

  SVC_ServerInfo info;
  info.m_nProtocol = 1;
  info.m_nMaxClients = 16;
  strcpy(info.m_szGameDir, "marrowfen");
  strcpy(info.m_szMapName, "fen_01");
  add(info);

  SVC_ClassInfo classes;
  for (int i = 0; i < 3; ++i) {
    SVC_ClassInfo::class_t &c = classes.m_Classes[classes.m_Classes.AddToTail()];
    c.classID = i;
    strcpy(c.classname, "CFenClass");
    strcpy(c.datatablename, "DT_FenClass");
  }
  add(classes);

  uint8_t payloadBytes[16] = {0x5a, 0xa5, 0x11, 0x22, 0x33, 0x44};
  SVC_PacketEntities entities;
  entities.m_bIsDelta = true;
  entities.m_nDeltaFrom = 100;
  entities.m_DataOut.StartWriting(payloadBytes, sizeof(payloadBytes));
  entities.m_DataOut.WriteUBitLong(0x12345, 21);
  add(entities);

  SVC_CreateStringTable table;
  table.m_szTableName = "downloadables";
  table.m_nMaxEntries = 8;
  table.m_nNumEntries = 2;
  table.m_bUserDataFixedSize = true;
  table.m_nUserDataSize = 4;
  table.m_nUserDataSizeBits = 12;
  table.m_DataOut.StartWriting(payloadBytes, sizeof(payloadBytes));
  table.m_DataOut.WriteUBitLong(0x3, 9);
  add(table);

  SVC_Print print("hello");
  add(print);

  SVC_BSPDecal decal;
  decal.m_Pos.Init(10.5f, -3.0f, 200.0f);
  decal.m_nEntityIndex = 4;
  decal.m_nModelIndex = 2;
  add(decal);

  KeyValues *tree = new KeyValues("menu", "title", "Pick one");
  SVC_Menu menu(1, tree);
  tree->deleteThis();
  add(menu);

  SVC_GetCvarValue query;
  query.m_iCookie = 7;
  query.m_szCvarName = "sv_cheats";
  add(query);
  return seeds;
}
