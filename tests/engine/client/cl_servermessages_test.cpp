// The server's table messages as the client state takes them: string
// tables created and updated from the server's encoding (exactly the bits
// announced, sizes from the wire checked), and class lists.
#include "clientstate_test_util.h"

#include "networktables/networkstringtable.h"
#include "networktables/networkstringtablecontainer.h"

namespace {

class ClientServerMessages : public ClientStateTest {
protected:
  void SetUp() override {
    ClientStateTest::SetUp();
    m_ServerTables.AllowCreation(true);
    INetworkStringTable *pTable = m_ServerTables.CreateStringTable("test", 16);
    ASSERT_NE(pTable, nullptr);
    pTable->AddString(true, "alpha");
    pTable->AddString(true, "beta");
    m_nTableBits =
        m_ServerTables.GetTableInternal(pTable->GetTableId())->WriteUpdate(nullptr, m_Writer, -1) >= 0
            ? m_Writer.GetNumBitsWritten()
            : -1;
    m_Client.m_StringTableContainer = &m_ClientTables;
  }
  void TearDown() override {
    m_Client.m_StringTableContainer = nullptr;
    ClientStateTest::TearDown();
  }

  // A create message for "test" whose payload is the writer's bits, with the
  // length it announces, starting nStartBit bits into the packet as a
  // received message's payload does.
  void FillCreate(SVC_CreateStringTable &msg, int nLength, int nStartBit = 0) {
    msg.m_szTableName = "test";
    msg.m_nMaxEntries = 16;
    msg.m_nNumEntries = 2;
    msg.m_nLength = nLength;
    bf_write packet(m_Packet, sizeof(m_Packet));
    for (int nBit = 0; nBit < nStartBit; ++nBit)
      packet.WriteOneBit(1);
    packet.WriteBits(m_Data, m_Writer.GetNumBitsWritten());
    msg.m_DataIn.StartReading(m_Packet, sizeof(m_Packet), nStartBit, nStartBit + nLength);
  }

  CNetworkStringTableContainer m_ServerTables;
  CNetworkStringTableContainer m_ClientTables{false};
  unsigned char m_Data[256] = {};
  unsigned char m_Packet[300] = {};
  bf_write m_Writer{m_Data, sizeof(m_Data)};
  int m_nTableBits = -1;
};

TEST_F(ClientServerMessages, AStringTableIsCreatedFromExactlyTheAnnouncedBits) {
  ASSERT_GT(m_nTableBits, 0);
  // The payload at the packet's start, and behind other messages' bits.
  for (const int nStartBit : {0, 13, 64}) {
    SCOPED_TRACE(nStartBit);
    m_ClientTables.RemoveAllTables();
    SVC_CreateStringTable create;
    FillCreate(create, m_nTableBits, nStartBit);
    EXPECT_TRUE(m_Client.ProcessCreateStringTable(&create));
    INetworkStringTable *pTable = m_Client.FindStringTableByName("test");
    ASSERT_NE(pTable, nullptr);
    ASSERT_EQ(pTable->GetNumStrings(), 2);
    EXPECT_STREQ(pTable->GetString(1), "beta");

    // Bits left over mean the two ends disagree on the encoding.
    m_ClientTables.RemoveAllTables();
    SVC_CreateStringTable longer;
    FillCreate(longer, m_nTableBits + 3, nStartBit);
    Printed([&] { EXPECT_FALSE(m_Client.ProcessCreateStringTable(&longer)); });
  }
}

TEST_F(ClientServerMessages, AnUpdateBehindOtherBitsIsReadExactly) {
  SVC_CreateStringTable create;
  FillCreate(create, m_nTableBits);
  ASSERT_TRUE(m_Client.ProcessCreateStringTable(&create));

  INetworkStringTable *pServer = m_ServerTables.FindTable("test");
  ASSERT_NE(pServer, nullptr);
  CNetworkStringTable *pOwn = m_ServerTables.GetTableInternal(pServer->GetTableId());
  pOwn->SetTick(10);
  pServer->AddString(true, "gamma");
  constexpr int kStartBit = 13;
  unsigned char data[256] = {};
  bf_write w(data, sizeof(data));
  w.WriteUBitLong(0, kStartBit);
  const int nChanged = pOwn->WriteUpdate(nullptr, w, 5);
  ASSERT_EQ(nChanged, 1);

  for (const int nExtraBits : {0, 5}) {
    SCOPED_TRACE(nExtraBits);
    SVC_UpdateStringTable update;
    update.m_nTableID = m_Client.FindStringTableByName("test")->GetTableId();
    update.m_nChangedEntries = nChanged;
    update.m_nLength = w.GetNumBitsWritten() - kStartBit + nExtraBits;
    update.m_DataIn.StartReading(data, sizeof(data), kStartBit, kStartBit + update.m_nLength);
    bool bResult = false;
    Printed([&] { bResult = m_Client.ProcessUpdateStringTable(&update); });
    EXPECT_EQ(bResult, nExtraBits == 0);
  }
  INetworkStringTable *pTable = m_Client.FindStringTableByName("test");
  ASSERT_EQ(pTable->GetNumStrings(), 3);
  EXPECT_STREQ(pTable->GetString(2), "gamma");
}

TEST_F(ClientServerMessages, CompressedSizesFromTheWireAreChecked) {
  const struct {
    uint32 uncompressed, compressed;
  } cases[] = {{0xFFFFFFFFu, 4}, {64, 0x7FFFFFFFu}, {16, 200}};
  for (const auto &c : cases) {
    m_ClientTables.RemoveAllTables();
    unsigned char data[64] = {};
    bf_write w(data, sizeof(data));
    w.WriteULong(c.uncompressed);
    w.WriteULong(c.compressed);
    w.WriteULong(0x12345678);
    SVC_CreateStringTable create;
    create.m_szTableName = "test";
    create.m_nMaxEntries = 16;
    create.m_nNumEntries = 2;
    create.m_bDataCompressed = true;
    create.m_nLength = w.GetNumBitsWritten();
    create.m_DataIn.StartReading(data, sizeof(data), 0, create.m_nLength);
    bool bResult = true;
    Printed([&] { bResult = m_Client.ProcessCreateStringTable(&create); });
    EXPECT_FALSE(bResult) << c.uncompressed << " " << c.compressed;
  }
}

TEST_F(ClientServerMessages, UpdatesNeedAKnownTable) {
  SVC_UpdateStringTable update;
  update.m_nTableID = 5;
  update.m_nChangedEntries = 1;
  Printed([&] { EXPECT_FALSE(m_Client.ProcessUpdateStringTable(&update)); });
  m_Client.m_StringTableContainer = nullptr;
  const std::string out = Printed([&] { EXPECT_FALSE(m_Client.ProcessUpdateStringTable(&update)); });
  EXPECT_NE(out.find("m_StringTableContainer is NULL in CBaseClientState::ProcessUpdateStringTable\n"),
            std::string::npos)
      << out;
}

TEST_F(ClientServerMessages, ClassListsAreCheckedBeforeTheyAreKept) {
  const auto entry = [](int id, const char *pName) {
    SVC_ClassInfo::class_t c{};
    c.classID = id;
    Q_strncpy(c.classname, pName, sizeof(c.classname));
    Q_snprintf(c.datatablename, sizeof(c.datatablename), "DT_%s", pName);
    return c;
  };
  const struct {
    const char *pName;
    bool bCreateOnClient;
    int count;
    std::vector<SVC_ClassInfo::class_t> classes;
    bool bAccepted;
    const char *pPrinted;
  } cases[] = {
      {"made on the client", true, 2, {}, false, "Can't create class tables.\n"},
      {"an id past the count",
       false,
       2,
       {entry(0, "CWorld"), entry(2, "CBox")},
       false,
       "ProcessClassInfo: invalid class index (2).\n"},
      {"a negative id",
       false,
       1,
       {entry(-1, "CWorld")},
       false,
       "ProcessClassInfo: invalid class index (-1).\n"},
      {"no classes", false, 0, {}, false, "ProcessClassInfo: can't allocate 0 C_ServerClassInfos.\n"},
      {"a class without its record",
       false,
       2,
       {entry(1, "CBox")},
       false,
       "CL_ParseClassInfo_EndClasses: class 0 not initialized.\n"},
      {"whole", false, 2, {entry(1, "CBox"), entry(0, "CWorld")}, true, "Client missing DT class CWorld\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pName);
    SVC_ClassInfo msg;
    msg.m_bCreateOnClient = c.bCreateOnClient;
    msg.m_nNumServerClasses = c.count;
    for (const auto &cls : c.classes)
      msg.m_Classes.AddToTail(cls);
    bool bResult = !c.bAccepted;
    const std::string out = Printed([&] { bResult = m_Client.ProcessClassInfo(&msg); });
    EXPECT_EQ(bResult, c.bAccepted);
    EXPECT_NE(out.find(c.pPrinted), std::string::npos) << out;
  }
  EXPECT_STREQ(m_Client.m_ServerClassInfo.m_pServerClasses[1].m_DatatableName, "DT_CBox");
  EXPECT_EQ(m_Client.ClientClassOfServerClass(2), nullptr);
}

} // namespace
