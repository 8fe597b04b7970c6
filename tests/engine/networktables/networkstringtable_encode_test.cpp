// The bit encoding of string table entries: what each entry costs on the
// wire, prefix references into the history, dictionary indices, a table
// replicated between two containers through a create and three updates,
// and readers fed damaged or random bytes.
#include "engine/module_registrations.h"
#include "net/net_cvars.h"
#include "networktables/networkstringtable_dictionarymanager.h"
#include "networkstringtable_test_util.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

using stringtable_test::Captured;
using stringtable_test::ExpectSameTable;

namespace {

class StringTableEncodeTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    stringtable_test::ResetHostErrors();
    m_Server.AllowCreation(true);
    m_Client.AllowCreation(true);
  }
  void TearDown() override {
    stringtable_usedictionaries.SetValue(0);
    g_pStringTableDictionary->Reset();
    ModuleRegistrations::TearDown();
  }

  // A server table and its client twin with the same shape.
  std::pair<CNetworkStringTable *, CNetworkStringTable *>
  MakePair(const char *pName, int maxEntries, bool bFilenames = false, int fixedSize = 0, int bits = 0) {
    auto *pServer = static_cast<CNetworkStringTable *>(
        m_Server.CreateStringTable(pName, maxEntries, fixedSize, bits, bFilenames));
    auto *pClient = static_cast<CNetworkStringTable *>(
        m_Client.CreateStringTable(pName, maxEntries, fixedSize, bits, bFilenames));
    return {pServer, pClient};
  }

  // Writes the entries changed after the tick and parses them into the twin.
  int Transfer(CNetworkStringTable *pFrom, CNetworkStringTable *pTo, int tickAck,
               std::vector<uint8> *pBytes = nullptr) {
    std::vector<uint8> bytes(65536);
    bf_write out(bytes.data(), int(bytes.size()));
    const int entries = pFrom->WriteUpdate(nullptr, out, tickAck);
    EXPECT_FALSE(out.IsOverflowed());
    bf_read in(bytes.data(), out.GetNumBytesWritten(), out.GetNumBitsWritten());
    EXPECT_TRUE(pTo->ParseUpdate(in, entries));
    EXPECT_EQ(in.GetNumBitsRead(), out.GetNumBitsWritten());
    bytes.resize(size_t(out.GetNumBytesWritten()));
    if (pBytes)
      *pBytes = bytes;
    return out.GetNumBitsWritten();
  }

  CNetworkStringTableContainer m_Server{true};
  CNetworkStringTableContainer m_Client{false};
};

} // namespace

TEST_F(StringTableEncodeTest, ConsecutiveIndicesCostOneBitOthersOnePlusEntryBits) {
  // Each changed entry carries its index, a clear text bit (the texts are
  // older than the acknowledged tick) and a clear user data bit.
  struct Case {
    std::vector<int> changed;
    int bits; // D + per entry (index + 2)
  } const cases[] = {
      {{0}, 1 + 3},           {{0, 1, 2}, 1 + 3 * 3},        {{0, 1, 2, 5}, 1 + 3 * 3 + (1 + 9) + 2},
      {{5}, 1 + (1 + 9) + 2}, {{4, 5}, 1 + (1 + 9) + 2 + 3},
  };
  for (const Case &c : cases) {
    CNetworkStringTableContainer server(true), client(false);
    server.AllowCreation(true);
    client.AllowCreation(true);
    auto *pServer = static_cast<CNetworkStringTable *>(server.CreateStringTable("t", 512));
    auto *pClient = static_cast<CNetworkStringTable *>(client.CreateStringTable("t", 512));
    ASSERT_EQ(pServer->GetEntryBits(), 9);
    pServer->SetTick(1);
    for (int i = 0; i < 8; ++i)
      pServer->AddString(true, ("e" + std::to_string(i)).c_str(), 1, "d");
    Transfer(pServer, pClient, -1);
    pServer->SetTick(2);
    for (int i : c.changed)
      pServer->SetStringUserData(i, 0, nullptr);
    EXPECT_EQ(Transfer(pServer, pClient, 1), c.bits) << c.changed.size();
    ExpectSameTable(pServer, pClient);
  }
}

TEST_F(StringTableEncodeTest, TextsReferToTheLongestPrefixInTheHistory) {
  auto [pServer, pClient] = MakePair("models", 64);
  const std::string long1 = std::string(40, 'a') + "1";
  const std::string long2 = std::string(40, 'a') + "2";
  for (const char *pText :
       {"models/props/table.mdl", "models/props/chair.mdl", "mosquito", long1.c_str(), long2.c_str()})
    pServer->AddString(true, pText);
  std::vector<uint8> bytes;
  Transfer(pServer, pClient, -1, &bytes);
  ExpectSameTable(pServer, pClient);

  struct Expected {
    bool bPrefix;
    int slot, length;
    std::string rest;
  } const expected[] = {
      {false, 0, 0, "models/props/table.mdl"},
      {true, 0, 13, "chair.mdl"},
      {false, 0, 0, "mosquito"}, // only "mo" in common: sent whole
      {false, 0, 0, long1},
      {true, 3, 31, std::string(9, 'a') + "2"}, // a slot holds 31 characters
  };
  bf_read in(bytes.data(), int(bytes.size()));
  EXPECT_EQ(in.ReadOneBit(), 0); // D
  for (const Expected &e : expected) {
    EXPECT_EQ(in.ReadOneBit(), 1); // next index
    EXPECT_EQ(in.ReadOneBit(), 1); // text present
    ASSERT_EQ(in.ReadOneBit(), e.bPrefix ? 1 : 0) << e.rest;
    if (e.bPrefix) {
      EXPECT_EQ(int(in.ReadUBitLong(5)), e.slot);
      EXPECT_EQ(int(in.ReadUBitLong(5)), e.length);
    }
    char text[1024];
    in.ReadString(text, sizeof(text));
    EXPECT_EQ(text, e.rest);
    EXPECT_EQ(in.ReadOneBit(), 0); // user data
  }
  EXPECT_FALSE(in.IsOverflowed());
}

TEST_F(StringTableEncodeTest, UserDataTravelsFixedOrSized) {
  auto [pFixed, pFixedClient] = MakePair("fixed", 16, false, 2, 12);
  pFixed->AddString(true, "a", 2, "\xff\x0f");
  pFixed->AddString(true, "b", 2, "\x34\xff"); // bits beyond 12 are not sent
  Transfer(pFixed, pFixedClient, -1);
  int length = 0;
  const auto *pData = static_cast<const uint8 *>(pFixedClient->GetStringUserData(1, &length));
  ASSERT_EQ(length, 2);
  EXPECT_EQ(pData[0], 0x34);
  EXPECT_EQ(pData[1], 0x0f);

  auto [pSized, pSizedClient] = MakePair("sized", 16);
  const std::vector<uint8> big(16383, 0x5a);
  pSized->AddString(true, "big", int(big.size()), big.data());
  pSized->AddString(true, "none");
  Transfer(pSized, pSizedClient, -1);
  ExpectSameTable(pSized, pSizedClient);
}

TEST_F(StringTableEncodeTest, DictionaryIndicesReplaceTexts) {
  std::string words;
  for (int i = 0; i < 16; ++i)
    words += "models/d" + std::to_string(i) + ".mdl" + '\0';
  g_pStringTableDictionary->LoadFromBuffer(words.data(), int(words.size()));
  ASSERT_EQ(g_pStringTableDictionary->GetEncodeBits(), 5);
  stringtable_usedictionaries.SetValue(1);

  auto [pServer, pClient] = MakePair("models", 64, true);
  for (const char *pText : {"x", "Models\\D7.mdl", "models/d8.mdl", "models/d9.mdl"})
    pServer->AddString(true, pText);
  // D; "x": index, text, dictionary flag, prefix flag, "x\0", user data;
  // d7: index, text, 2 + 5 bits, user data; d8 and d9: index, text, 2, user data.
  EXPECT_EQ(Transfer(pServer, pClient, -1), 1 + (4 + 16 + 1) + (2 + 7 + 1) + (2 + 2 + 1) + (2 + 2 + 1));
  EXPECT_STREQ(pClient->GetString(1), "models/d7.mdl"); // the dictionary's spelling
  EXPECT_STREQ(pClient->GetString(3), "models/d9.mdl");
  EXPECT_EQ(pClient->Items().DictionaryIndex(2), 8);
}

TEST_F(StringTableEncodeTest, AnUpdateNamingAnExistingEntryOnlyChangesItsData) {
  auto [pServer, pClient] = MakePair("t", 8);
  pClient->AddString(true, "a");
  uint8 bytes[64];
  bf_write out(bytes, sizeof(bytes));
  out.WriteOneBit(0); // D
  out.WriteOneBit(1); // index 0
  out.WriteOneBit(1); // text present
  out.WriteOneBit(0);
  out.WriteString("zzz");
  out.WriteOneBit(1);
  out.WriteUBitLong(1, 14);
  out.WriteByte('Q');
  bf_read in(bytes, out.GetNumBytesWritten());
  ASSERT_TRUE(pClient->ParseUpdate(in, 1));
  EXPECT_STREQ(pClient->GetString(0), "a");
  int length = 0;
  EXPECT_EQ(*static_cast<const char *>(pClient->GetStringUserData(0, &length)), 'Q');
  (void)pServer;
}

TEST_F(StringTableEncodeTest, ATableReplicatesThroughOneCompressedCreateAndThreeUpdates) {
  auto *pModels =
      static_cast<CNetworkStringTable *>(m_Server.CreateStringTable("modelprecache", 512, 0, 0, true));
  auto *pInfo = static_cast<CNetworkStringTable *>(m_Server.CreateStringTable("userinfo", 64, 2, 12));
  m_Server.SetTick(1);
  for (int i = 0; i < 300; ++i) {
    const uint8 flags = uint8(i & 3);
    pModels->AddString(true, ("models/props/thing_" + std::to_string(i) + ".mdl").c_str(), flags ? 1 : -1,
                       &flags);
  }
  pInfo->AddString(true, "player1", 2, "\x01\x02");

  // Sign-on: one create per table.
  std::vector<uint8> signon(262144);
  bf_write out(signon.data(), int(signon.size()));
  m_Server.WriteBaselines("m", out, stringtable_test::WriteCreate);
  ASSERT_FALSE(out.IsOverflowed());
  bf_read in(signon.data(), out.GetNumBytesWritten(), out.GetNumBitsWritten());
  stringtable_test::CreateSeen seen;
  ASSERT_TRUE(stringtable_test::ReadCreate(m_Client, in, &seen));
  EXPECT_TRUE(seen.bCompressed);
  ASSERT_TRUE(stringtable_test::ReadCreate(m_Client, in));
  EXPECT_EQ(in.GetNumBitsLeft(), 0);
  ExpectSameTable(pModels, m_Client.FindTable("modelprecache"));
  ExpectSameTable(pInfo, m_Client.FindTable("userinfo"));

  // Three snapshots, each acknowledged before the next.
  int ack = 1;
  for (int tick = 2; tick <= 4; ++tick) {
    m_Server.SetTick(tick);
    pModels->SetStringUserData(tick * 7, 1, "x");
    pModels->AddString(true, ("models/late_" + std::to_string(tick) + ".mdl").c_str());
    if (tick == 3)
      pInfo->AddString(true, "player2", 2, "\x07\x00");
    std::vector<uint8> snapshot(131072);
    bf_write update(snapshot.data(), int(snapshot.size()));
    m_Server.WriteUpdateMessage(nullptr, ack, update, stringtable_test::WriteUpdate);
    bf_read read(snapshot.data(), update.GetNumBytesWritten(), update.GetNumBitsWritten());
    int messages = 0;
    while (read.GetNumBitsLeft() > 0) {
      ASSERT_TRUE(stringtable_test::ReadUpdate(m_Client, read));
      ++messages;
    }
    EXPECT_EQ(messages, tick == 3 ? 2 : 1);
    ExpectSameTable(pModels, m_Client.FindTable("modelprecache"));
    ExpectSameTable(pInfo, m_Client.FindTable("userinfo"));
    ack = tick;
  }
  EXPECT_EQ(m_Client.FindTable("modelprecache")->GetNumStrings(), 303);
}

TEST_F(StringTableEncodeTest, MalformedUpdatesAreRefused) {
  struct Case {
    const char *name;
    int entries;
    void (*write)(bf_write &);
  } const cases[] = {
      {"index beyond the next entry", 1,
       [](bf_write &b) {
         b.WriteOneBit(0);
         b.WriteOneBit(0);
         b.WriteUBitLong(5, 3);
       }},
      {"history slot not held", 1,
       [](bf_write &b) {
         b.WriteOneBit(0);
         b.WriteOneBit(1);
         b.WriteOneBit(1);
         b.WriteOneBit(1);
         b.WriteUBitLong(3, 5);
         b.WriteUBitLong(4, 5);
       }},
      {"truncated", 2,
       [](bf_write &b) {
         b.WriteOneBit(0);
         b.WriteOneBit(1);
         b.WriteOneBit(1);
       }},
      {"more entries than the table holds", 9, [](bf_write &b) { b.WriteOneBit(0); }},
      {"negative entry count", -1, [](bf_write &b) { b.WriteOneBit(0); }},
  };
  for (const Case &c : cases) {
    CNetworkStringTableContainer client(false);
    client.AllowCreation(true);
    auto *pTable = static_cast<CNetworkStringTable *>(client.CreateStringTable("t", 8));
    uint8 bytes[64] = {};
    bf_write out(bytes, sizeof(bytes));
    c.write(out);
    bf_read in(bytes, out.GetNumBytesWritten(), out.GetNumBitsWritten());
    bool bOk = true;
    const std::string said = Captured([&] { bOk = pTable->ParseUpdate(in, c.entries); });
    EXPECT_FALSE(bOk) << c.name;
    EXPECT_NE(said.find("Host_Error"), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(pTable->GetNumStrings(), 0) << c.name;
  }
}

// A prefix reference may copy at most the referenced slot's text: one
// character more is refused, and the refused entry's user data is not
// applied. (Entries that exist already: their texts never change, so only
// the user data shows whether an entry was taken.)
TEST_F(StringTableEncodeTest, PrefixReferenceLongerThanItsSlotIsRefused) {
  struct Case {
    int prefix;
    bool accepted;
  } const cases[] = {{0, true}, {3, true}, {4, false}, {31, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.prefix);
    CNetworkStringTableContainer client(false);
    client.AllowCreation(true);
    auto *pTable = static_cast<CNetworkStringTable *>(client.CreateStringTable("t", 8));
    pTable->AddString(true, "abc");
    pTable->AddString(true, "xyz");
    uint8 bytes[64] = {};
    bf_write out(bytes, sizeof(bytes));
    out.WriteOneBit(0); // no dictionary
    out.WriteOneBit(1); // entry 0
    out.WriteOneBit(1); // with a text
    out.WriteOneBit(0); // written whole; it goes into history slot 0
    out.WriteString("abc");
    out.WriteOneBit(0); // no user data
    out.WriteOneBit(1); // entry 1
    out.WriteOneBit(1);
    out.WriteOneBit(1); // a prefix of history slot 0
    out.WriteUBitLong(0, 5);
    out.WriteUBitLong(unsigned(c.prefix), 5);
    out.WriteString("de");
    out.WriteOneBit(1); // user data: one byte
    out.WriteUBitLong(1, 14);
    out.WriteByte(0x5A);
    bf_read in(bytes, out.GetNumBytesWritten(), out.GetNumBitsWritten());
    bool bOk = false;
    const std::string said = Captured([&] { bOk = pTable->ParseUpdate(in, 2); });
    EXPECT_EQ(bOk, c.accepted) << said;
    EXPECT_EQ(pTable->GetNumStrings(), 2);
    EXPECT_STREQ(pTable->GetString(1), "xyz");
    int length = 0;
    const void *pData = pTable->GetStringUserData(1, &length);
    if (c.accepted) {
      ASSERT_EQ(length, 1);
      EXPECT_EQ(*static_cast<const uint8 *>(pData), 0x5A);
    } else {
      EXPECT_NE(said.find("Host_Error"), std::string::npos) << said;
      EXPECT_EQ(length, 0) << "the refused entry's user data is not applied";
    }
  }
}

TEST_F(StringTableEncodeTest, RandomBytesNeverCrashTheReaders) {
  std::mt19937 random(1234);
  std::vector<uint8> bytes(512);
  Captured([&] {
    for (int round = 0; round < 300; ++round) {
      const int size = int(random() % bytes.size()) + 1;
      for (int i = 0; i < size; ++i)
        bytes[size_t(i)] = uint8(random());
      CNetworkStringTableContainer client(false);
      client.AllowCreation(true);
      auto *pVariable = static_cast<CNetworkStringTable *>(client.CreateStringTable("v", 64, 0, 0, true));
      auto *pFixed = static_cast<CNetworkStringTable *>(client.CreateStringTable("f", 16, 3, 14));
      client.SetAllowClientSideAddString(pFixed, true);

      bf_read a(bytes.data(), size);
      pVariable->ParseUpdate(a, int(random() % 70));
      bf_read b(bytes.data(), size);
      pFixed->ParseUpdate(b, int(random() % 20));
      bf_read c(bytes.data(), size);
      StringTable_ReadCreatePayload(pVariable, c, true, int(random() % 70));
      bf_read d(bytes.data(), size);
      client.ReadStringTables(d);
      // A saved form whose table names match, followed by random entries.
      std::vector<uint8> framed(bytes.size() + 8);
      bf_write w(framed.data(), int(framed.size()));
      w.WriteByte(2);
      w.WriteString("v");
      w.WriteBytes(bytes.data(), size);
      bf_read e(framed.data(), w.GetNumBytesWritten());
      client.ReadStringTables(e);
      ASSERT_LE(pVariable->GetNumStrings(), 64);
      ASSERT_LE(pFixed->GetNumStrings(), 16);
    }
  });
}
