// Networked string tables: entries and their keys, user data and change
// ticks, client-side entries, the container's creation rules, mirroring,
// rollback and the whole-table save form.
#include "engine/module_registrations.h"
#include "networkstringtable_test_util.h"

#include <climits>
#include <cstring>
#include <string>

using stringtable_test::Captured;
using stringtable_test::ExpectSameTable;

namespace {

class StringTableTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    stringtable_test::ResetHostErrors();
    m_Server.AllowCreation(true);
  }
  CNetworkStringTable *Create(const char *pName, int maxEntries, int fixedSize = 0, int bits = 0,
                              bool bFilenames = false) {
    return static_cast<CNetworkStringTable *>(
        m_Server.CreateStringTable(pName, maxEntries, fixedSize, bits, bFilenames));
  }

  CNetworkStringTableContainer m_Server{true};
  CNetworkStringTableContainer m_Client{false};
};

struct ChangeLog {
  int calls = 0;
  int lastIndex = -1;
  std::string lastText;
};

void OnChange(void *pObject, INetworkStringTable *, int index, const char *pText, const void *) {
  auto *pLog = static_cast<ChangeLog *>(pObject);
  ++pLog->calls;
  pLog->lastIndex = index;
  pLog->lastText = pText;
}

} // namespace

TEST_F(StringTableTest, TextsDifferingInCaseOrSlashesAreOneEntry) {
  CNetworkStringTable *pTable = Create("modelprecache", 8);
  ASSERT_NE(pTable, nullptr);
  EXPECT_EQ(pTable->GetEntryBits(), 3);
  EXPECT_EQ(pTable->AddString(true, "models/foo.mdl"), 0);
  EXPECT_EQ(pTable->AddString(true, "Models\\Foo.mdl"), 0);
  EXPECT_EQ(pTable->AddString(true, "models/bar.mdl"), 1);
  EXPECT_EQ(pTable->GetNumStrings(), 2);
  EXPECT_STREQ(pTable->GetString(0), "models/foo.mdl"); // the first spelling stays
  EXPECT_EQ(pTable->FindStringIndex("MODELS/FOO.MDL"), 0);
  EXPECT_EQ(pTable->FindStringIndex("models/baz.mdl"), INVALID_STRING_INDEX);
  EXPECT_EQ(pTable->GetString(2), nullptr);
  EXPECT_EQ(pTable->GetString(-5), nullptr);
}

TEST_F(StringTableTest, FullTableAndNullTextAnswerNoEntryWithAWarning) {
  CNetworkStringTable *pTable = Create("sounds", 4);
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(pTable->AddString(true, ("s" + std::to_string(i)).c_str()), i);
  int index = 0;
  std::string said = Captured([&] { index = pTable->AddString(true, "one more"); });
  EXPECT_EQ(index, INVALID_STRING_INDEX);
  EXPECT_NE(said.find("Warning:  Table sounds is full, can't add one more"), std::string::npos) << said;
  EXPECT_EQ(pTable->GetNumStrings(), 4);
  // An existing text is still found in a full table.
  EXPECT_EQ(pTable->AddString(true, "s2"), 2);

  said = Captured([&] { index = pTable->AddString(true, nullptr); });
  EXPECT_EQ(index, INVALID_STRING_INDEX);
  EXPECT_NE(said.find("Warning:  Can't add NULL string to table sounds"), std::string::npos) << said;
}

TEST_F(StringTableTest, UserDataChangesTicksAndCallbacks) {
  CNetworkStringTable *pTable = Create("userinfo", 16);
  ChangeLog log;
  pTable->SetStringChangedCallback(&log, OnChange);
  pTable->SetTick(10);
  const uint8 data[3] = {1, 2, 3};
  EXPECT_EQ(pTable->AddString(true, "player", 3, data), 0);
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.lastText, "player");
  EXPECT_TRUE(pTable->ChangedSinceTick(9));
  EXPECT_FALSE(pTable->ChangedSinceTick(10));

  // The same bytes again: no change, no callback, the tick stays.
  pTable->SetTick(20);
  pTable->AddString(true, "player", 3, data);
  pTable->SetStringUserData(0, 3, data);
  EXPECT_EQ(log.calls, 1);
  EXPECT_FALSE(pTable->ChangedSinceTick(10));
  EXPECT_EQ(pTable->Items().Element(0).GetTickChanged(), 10);

  const uint8 other[2] = {9, 9};
  pTable->SetStringUserData(0, 2, other);
  EXPECT_EQ(log.calls, 2);
  EXPECT_TRUE(pTable->ChangedSinceTick(10));
  int length = 0;
  const void *pData = pTable->GetStringUserData(0, &length);
  ASSERT_EQ(length, 2);
  EXPECT_EQ(memcmp(pData, other, 2), 0);

  // Indices that name no entry touch nothing.
  pTable->SetStringUserData(7, 2, other);
  pTable->SetStringUserData(-3, 2, other);
  EXPECT_EQ(pTable->GetStringUserData(7, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(pTable->GetStringUserData(-3, &length), nullptr);
  EXPECT_EQ(pTable->GetStringUserData(INT_MIN, &length), nullptr);
  pTable->SetStringUserData(INT_MIN, 2, other);
  EXPECT_EQ(log.calls, 2);
}

TEST_F(StringTableTest, ClientSideEntriesHaveNegativeIndices) {
  CNetworkStringTable *pTable = Create("decals", 8);
  pTable->AddString(true, "decals/a");
  m_Server.SetAllowClientSideAddString(pTable, true);
  EXPECT_EQ(pTable->AddString(false, "decals/local"), -2);
  EXPECT_EQ(pTable->AddString(false, "decals/local2"), -3);
  EXPECT_EQ(pTable->AddString(false, "decals/a"), -4); // the client store is separate
  EXPECT_STREQ(pTable->GetString(-2), "decals/local");
  EXPECT_EQ(pTable->FindStringIndex("decals/local2"), -3);
  EXPECT_EQ(pTable->FindStringIndex("decals/a"), 0);
  EXPECT_EQ(pTable->GetNumStrings(), 1);

  // Without client-side entries a client's text goes into the networked ones.
  CNetworkStringTable *pPlain = Create("plain", 8);
  Captured([&] { EXPECT_EQ(pPlain->AddString(false, "x"), 0); });
}

TEST_F(StringTableTest, CreationRefusesShapesTheWireCannotCarry) {
  struct Case {
    int maxEntries, fixedSize, bits;
    const char *message;
  } const cases[] = {
      {1000, 0, 0, "String tables must be powers of two in size!, 1000 is not a power of 2 [t]"},
      {0, 0, 0, "String tables must be powers of two in size!, 0 is not a power of 2 [t]"},
      {65536, 0, 0, "String tables must be powers of two in size!, 65536 is not a power of 2 [t]"},
      {8, 4, 15, "String tables user data bits restricted to 14 bits, requested 15 is too large"},
      {8, 16385, 14, "String tables user data size restricted to 16384 bytes, requested 16385 is too large"},
  };
  for (const Case &c : cases) {
    INetworkStringTable *pTable = nullptr;
    const std::string said =
        Captured([&] { pTable = m_Server.CreateStringTable("t", c.maxEntries, c.fixedSize, c.bits); });
    EXPECT_EQ(pTable, nullptr) << c.maxEntries;
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
  EXPECT_EQ(m_Server.GetNumTables(), 0);
  // The limits themselves are fine.
  EXPECT_NE(m_Server.CreateStringTable("big", 32768, 16384, 14), nullptr);
  EXPECT_NE(m_Server.CreateStringTable("one", 1), nullptr);
  EXPECT_EQ(m_Server.FindTable("BIG"), m_Server.GetTable(0));
  EXPECT_EQ(m_Server.GetTable(2), nullptr);
  EXPECT_EQ(m_Server.GetTable(-1), nullptr);
}

TEST_F(StringTableTest, TheClientContainerRefusesBadCreatesWithoutEndingTheProcess) {
  m_Client.AllowCreation(false);
  std::string said = Captured([&] { EXPECT_EQ(m_Client.CreateStringTable("a", 8), nullptr); });
  EXPECT_NE(said.find("Tried to create string table 'a' at wrong time"), std::string::npos) << said;
  m_Client.AllowCreation(true);
  ASSERT_NE(m_Client.CreateStringTable("a", 8), nullptr);
  said = Captured([&] { EXPECT_EQ(m_Client.CreateStringTable("A", 8), nullptr); });
  EXPECT_NE(said.find("Tried to create string table 'A' twice"), std::string::npos) << said;
  for (int i = 1; i < MAX_TABLES; ++i)
    ASSERT_NE(m_Client.CreateStringTable(("t" + std::to_string(i)).c_str(), 8), nullptr);
  said = Captured([&] { EXPECT_EQ(m_Client.CreateStringTable("last", 8), nullptr); });
  EXPECT_NE(said.find("Only 32 string tables allowed, can't create'last'"), std::string::npos) << said;
}

using StringTableDeathTest = StringTableTest;

TEST_F(StringTableDeathTest, TheServerContainerEndsTheProcessOnBadCreates) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CNetworkStringTableContainer container(true);
        container.CreateStringTable("late", 8);
      },
      testing::ExitedWithCode(100), "Tried to create string table 'late' at wrong time");
  EXPECT_EXIT(
      {
        m_Server.CreateStringTable("dup", 8);
        m_Server.CreateStringTable("DUP", 8);
      },
      testing::ExitedWithCode(100), "Tried to create string table 'DUP' twice");
}

TEST_F(StringTableTest, DirectUpdateCopiesOnlyEntriesChangedAfterTheTick) {
  CNetworkStringTable *pServer = Create("models", 16);
  m_Client.AllowCreation(true);
  m_Client.CreateStringTable("models", 16);
  m_Server.SetMirrorTables(&m_Client);

  m_Server.SetTick(5);
  pServer->AddString(true, "a", 1, "A");
  pServer->AddString(true, "b");
  m_Server.DirectUpdate(-1);
  ExpectSameTable(pServer, m_Client.GetTable(0));

  m_Server.SetTick(9);
  pServer->AddString(true, "c");
  pServer->SetStringUserData(0, 1, "Z");
  // Entries changed at tick 5 are not copied again: change the mirror's
  // copy of "b" to see that.
  m_Client.GetTable(0)->SetStringUserData(1, 1, "q");
  m_Server.DirectUpdate(5);
  INetworkStringTable *pClient = m_Client.GetTable(0);
  EXPECT_EQ(pClient->GetNumStrings(), 3);
  EXPECT_STREQ(pClient->GetString(2), "c");
  int length = 0;
  EXPECT_EQ(*static_cast<const char *>(pClient->GetStringUserData(0, &length)), 'Z');
  EXPECT_EQ(*static_cast<const char *>(pClient->GetStringUserData(1, &length)), 'q');

  // Removing the mirror's tables leaves no dangling link behind.
  m_Client.RemoveAllTables();
  pServer->AddString(true, "d");
  m_Server.DirectUpdate(5);
}

TEST_F(StringTableTest, RollbackRestoresUserDataAtATick) {
  m_Server.EnableRollback(true);
  CNetworkStringTable *pTable = Create("relay", 8);
  pTable->SetTick(1);
  pTable->AddString(true, "e", 1, "1");
  pTable->SetTick(5);
  pTable->SetStringUserData(0, 1, "5");
  pTable->SetTick(9);
  pTable->SetStringUserData(0, 1, "9");

  struct Case {
    int tick;
    const char *data; // null: none
    int lastChanged;
  } const cases[] = {{0, nullptr, 0}, {1, "1", 1}, {6, "5", 5}, {100, "9", 9}};
  for (const Case &c : cases) {
    pTable->RestoreTick(c.tick);
    int length = 0;
    const void *pData = pTable->GetStringUserData(0, &length);
    if (c.data) {
      ASSERT_EQ(length, 1) << c.tick;
      EXPECT_EQ(*static_cast<const char *>(pData), c.data[0]) << c.tick;
    } else {
      EXPECT_EQ(pData, nullptr) << c.tick;
    }
    EXPECT_EQ(pTable->GetLastChangedTick(), c.lastChanged) << c.tick;
  }
}

TEST_F(StringTableTest, SavedTablesReadBackIntoAnotherContainer) {
  CNetworkStringTable *pA = Create("models", 64);
  CNetworkStringTable *pB = Create("userinfo", 16);
  m_Server.SetAllowClientSideAddString(pB, true);
  for (int i = 0; i < 40; ++i)
    pA->AddString(true, ("models/m" + std::to_string(i) + ".mdl").c_str());
  pB->AddString(true, "alice", 4, "\x01\x02\x03\x04");
  pB->AddString(false, "local", 2, "zz");

  uint8 bytes[8192];
  bf_write out(bytes, sizeof(bytes));
  m_Server.WriteStringTables(out);
  ASSERT_FALSE(out.IsOverflowed());

  m_Client.AllowCreation(true);
  m_Client.CreateStringTable("models", 64);
  m_Client.SetAllowClientSideAddString(m_Client.CreateStringTable("userinfo", 16), true);
  m_Client.GetTable(0)->AddString(true, "stale"); // reading empties the table first
  bf_read in(bytes, out.GetNumBytesWritten());
  ASSERT_TRUE(m_Client.ReadStringTables(in));
  ExpectSameTable(pA, m_Client.GetTable(0));
  ExpectSameTable(pB, m_Client.GetTable(1));
  EXPECT_EQ(m_Client.GetTable(1)->FindStringIndex("local"), -2);

  // A table the reader does not hold is an error, not a null dereference.
  CNetworkStringTableContainer other(false);
  other.AllowCreation(true);
  other.CreateStringTable("models", 64);
  bf_read again(bytes, out.GetNumBytesWritten());
  bool bRead = true;
  const std::string said = Captured([&] { bRead = other.ReadStringTables(again); });
  EXPECT_FALSE(bRead);
  EXPECT_NE(said.find("Error reading string table userinfo"), std::string::npos) << said;
}

TEST_F(StringTableTest, DumpListsEntries) {
  CNetworkStringTable *pTable = Create("sounds", 4);
  pTable->AddString(true, "a.wav");
  m_Server.SetAllowClientSideAddString(pTable, true);
  pTable->AddString(false, "b.wav");
  const std::string said = Captured([&] { m_Server.Dump(); });
  EXPECT_NE(said.find("Table sounds\n  1/4 items\n   0 : a.wav\n"), std::string::npos) << said;
  EXPECT_NE(said.find("   (c)2 : b.wav\n"), std::string::npos) << said;
}
