// Game events on the wire: events round-trip between a server-side and a
// client-side manager through the descriptor list, the listen mask follows
// the client's listeners, and readers survive any bytes.
#include "gameevent_test_util.h"

#include "basis1/bitbuf.h"
#include "basis1/keyvalues.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const char kEvents[] = R"(
"events"
{
  "values"
  {
    "s"   "string"
    "f"   "float"
    "l"   "long"
    "sh"  "short"
    "b"   "byte"
    "o"   "bool"
    "u"   "uint64"
    "loc" "local"
  }
  "quiet"
  {
    "local" "1"
    "x"     "long"
  }
  "an_event_name_of_32_characters__"
  {
    "k" "long"
  }
  "keyed"
  {
    "a_key_name_that_is_longer_than_31_chars" "long"
    "short_key" "long"
  }
}
)";

class GameEventWireTest : public GameEventTest {
protected:
  void SetUp() override {
    GameEventTest::SetUp();
    WriteGameFile("resource/wire.res", kEvents);
    // The server numbers its descriptors; the client learns them from the list.
    m_Server.LoadEventsFromFile("resource/wire.res");
    m_Server.ReloadEventDefinitions();
    Manager().LoadEventsFromFile("resource/wire.res");
    uint8 list[4096];
    bf_write out(list, sizeof(list));
    m_nListed = m_Server.WriteEventList(out);
    bf_read in(list, out.GetNumBytesWritten());
    ASSERT_TRUE(Manager().ParseEventList(in, m_nListed));
  }
  void TearDown() override {
    m_Server.Reset();
    GameEventTest::TearDown();
  }

  // Serializes on the server side and reads the bytes on the client side.
  IGameEvent *Transfer(IGameEvent *event) {
    uint8 data[MAX_EVENT_BYTES * 2];
    bf_write out(data, sizeof(data));
    EXPECT_TRUE(m_Server.SerializeEvent(event, &out));
    m_Server.FreeEvent(event);
    bf_read in(data, out.GetNumBytesWritten());
    return Manager().UnserializeEvent(&in);
  }

  CGameEventManager m_Server;
  int m_nListed = 0;
};

TEST_F(GameEventWireTest, EveryKeyTypeRoundTrips) {
  IGameEvent *event = m_Server.CreateEvent("values", true);
  event->SetString("s", "text");
  event->SetFloat("f", 1.5f);
  event->SetInt("l", -123456789);
  event->SetInt("sh", -2);
  event->SetInt("b", -2);
  event->SetInt("o", 5);
  event->SetUint64("u", 0x0123456789ABCDEFull);
  event->SetString("loc", "stays here");
  IGameEvent *received = Transfer(event);
  ASSERT_NE(received, nullptr);
  EXPECT_STREQ(received->GetName(), "values");
  EXPECT_STREQ(received->GetString("s"), "text");
  EXPECT_EQ(received->GetFloat("f"), 1.5f);
  EXPECT_EQ(received->GetInt("l"), -123456789);
  EXPECT_EQ(received->GetInt("sh"), -2);
  EXPECT_EQ(received->GetInt("b"), 254);
  EXPECT_EQ(received->GetInt("o"), 1);
  EXPECT_EQ(received->GetUint64("u"), 0x0123456789ABCDEFull);
  EXPECT_TRUE(received->IsEmpty("loc"));
  Manager().FreeEvent(received);
}

TEST_F(GameEventWireTest, StringsOfMoreThan1023CharactersDoNotArrive) {
  struct Case {
    int nLength;
    bool bArrives;
  } const cases[] = {{1023, true}, {1024, false}, {5000, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.nLength);
    IGameEvent *event = m_Server.CreateEvent("values", true);
    event->SetString("s", std::string(c.nLength, 'a').c_str());
    event->SetInt("l", 77); // keys after the string still arrive
    uint8 data[8192];
    bf_write out(data, sizeof(data));
    ASSERT_TRUE(m_Server.SerializeEvent(event, &out));
    m_Server.FreeEvent(event);
    bf_read in(data, out.GetNumBytesWritten());
    IGameEvent *received = Manager().UnserializeEvent(&in);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(!received->IsEmpty("s"), c.bArrives);
    EXPECT_EQ(received->GetInt("l"), 77);
    Manager().FreeEvent(received);
  }
}

TEST_F(GameEventWireTest, DescriptorListCarriesNetworkedEventsOnly) {
  EXPECT_EQ(m_nListed, 3); // "quiet" is local
  for (const char *name : {"values", "keyed"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(m_Server.GetEventDescriptor(name)->eventid, -1);
    EXPECT_EQ(Manager().GetEventDescriptor(name)->eventid, m_Server.GetEventDescriptor(name)->eventid);
  }
  EXPECT_EQ(Manager().GetEventDescriptor("quiet")->eventid, -1);

  // A 32-character name arrives cut to 31 and matches nothing.
  EXPECT_EQ(Manager().GetEventDescriptor("an_event_name_of_32_characters__")->eventid, -1);
  // Key names arrive cut to 31 characters.
  KeyValues *keys = Manager().GetEventDescriptor("keyed")->keys;
  ASSERT_NE(keys->GetFirstSubKey(), nullptr);
  EXPECT_STREQ(keys->GetFirstSubKey()->GetName(), "a_key_name_that_is_longer_than_");
  EXPECT_STREQ(keys->GetFirstSubKey()->GetNextKey()->GetName(), "short_key");
  // Local keys are not listed, so the client learns only the networked ones.
  int nKeys = 0;
  for (KeyValues *key = Manager().GetEventDescriptor("values")->keys->GetFirstSubKey(); key;
       key = key->GetNextKey())
    ++nKeys;
  EXPECT_EQ(nKeys, 7);
  EXPECT_TRUE(Manager().HasClientListenersChanged(true));
}

TEST_F(GameEventWireTest, ListenMaskFollowsClientListeners) {
  RecordingListener client, server;
  Manager().AddListener(&client, "values", false);
  Manager().AddListener(&client, "quiet", false); // local: never in the mask
  Manager().AddListener(&server, "keyed", true);  // server side: not either
  Manager().AddListener(&client, "an_event_name_of_32_characters__", false);
  GameEventMask_t mask;
  std::string out = Output([&] { Manager().WriteListenEventList(mask); });
  EXPECT_NE(
      out.find("Warning! Client listens to event 'an_event_name_of_32_characters__' unknown by server.\n"),
      std::string::npos);
  const int id = Manager().GetEventDescriptor("values")->eventid;
  for (int bit = 0; bit < MAX_EVENT_NUMBER; ++bit)
    EXPECT_EQ((mask[bit >> 5] >> (bit & 31)) & 1u, bit == id ? 1u : 0u) << bit;
}

TEST_F(GameEventWireTest, UnknownAndTruncatedEventsAreRefused) {
  uint8 data[64] = {};
  bf_write out(data, sizeof(data));
  out.WriteUBitLong(400, MAX_EVENT_BITS);
  bf_read unknown(data, out.GetNumBytesWritten());
  std::string text = Output([&] { EXPECT_EQ(Manager().UnserializeEvent(&unknown), nullptr); });
  EXPECT_NE(text.find("UnserializeEvent:: unknown event id 400.\n"), std::string::npos);

  IGameEvent *event = m_Server.CreateEvent("values", true);
  event->SetString("s", "a longer text that will be cut");
  uint8 full[256];
  bf_write whole(full, sizeof(full));
  ASSERT_TRUE(m_Server.SerializeEvent(event, &whole));
  m_Server.FreeEvent(event);
  for (int nBytes = 0; nBytes < whole.GetNumBytesWritten(); ++nBytes) {
    bf_read cut(full, nBytes);
    EXPECT_EQ(Manager().UnserializeEvent(&cut), nullptr) << nBytes;
  }

  // An unnumbered event cannot be sent, and a writer too small reports it.
  IGameEvent *local = Manager().CreateEvent("quiet", true);
  uint8 small[2];
  bf_write tight(small, sizeof(small));
  EXPECT_FALSE(Manager().SerializeEvent(local, &tight));
  IGameEvent *values = m_Server.CreateEvent("values", true);
  EXPECT_FALSE(m_Server.SerializeEvent(values, &tight));
  Manager().FreeEvent(local);
  m_Server.FreeEvent(values);
}

// Random bytes and random counts never crash either reader, and whatever an
// event reader accepts is one of the known events.
TEST_F(GameEventWireTest, RandomBytesNeverCrashTheReaders) {
  std::mt19937 random(20261217);
  std::vector<uint8> bytes;
  for (int round = 0; round < 400; ++round) {
    bytes.resize(random() % 96);
    for (uint8 &byte : bytes)
      byte = uint8(random());
    // Every other round starts with a known event number.
    if (round % 2 && bytes.size() >= 2) {
      bytes[0] = uint8(Manager().GetEventDescriptor(round % 4 == 1 ? "values" : "keyed")->eventid);
      bytes[1] &= 0xFE;
    }
    bf_read event(bytes.data(), int(bytes.size()));
    if (IGameEvent *received = Manager().UnserializeEvent(&event)) {
      EXPECT_NE(Manager().GetEventDescriptor(received->GetName()), nullptr);
      Manager().FreeEvent(received);
    }

    CGameEventManager client;
    client.LoadEventsFromFile("resource/wire.res");
    bf_read list(bytes.data(), int(bytes.size()));
    const int nEvents = int(random() % 700) - 50;
    const bool bOk = client.ParseEventList(list, nEvents);
    if (nEvents < 0 || nEvents > MAX_EVENT_NUMBER) {
      EXPECT_FALSE(bOk);
    }
    GameEventMask_t mask;
    client.WriteListenEventList(mask);
  }
}

TEST_F(GameEventWireTest, StatisticsCountTrafficPerEvent) {
  IGameEvent *received = Transfer(m_Server.CreateEvent("keyed", true));
  ASSERT_NE(received, nullptr);
  Manager().FreeEvent(received);
  std::string out = Output([&] { m_Server.DumpEventNetworkStats(); });
  // Names are right-aligned to the longest (32 characters); the event took
  // 9 bits of number and two 32-bit keys.
  EXPECT_NE(out.find(std::string(28, ' ') + "Name  Out    In  OutBits InBits  OutSize InSize  Notes\n"),
            std::string::npos);
  EXPECT_NE(out.find(std::string(27, ' ') + "keyed     1     0      73       0      73       0 reliable\n"),
            std::string::npos);
  EXPECT_EQ(out.find("values"), std::string::npos);
}

} // namespace

// A list whose descriptor has more keys than an event has bits is hostile:
// it is refused as soon as the limit is passed, and the old keys stay.
TEST_F(GameEventWireTest, DescriptorWithMoreKeysThanAnEventHasBitsIsRefused) {
  const int nKeys = MAX_EVENT_BYTES * 8 + 1;
  std::vector<uint8> data(size_t(nKeys) * 2 + 64);
  bf_write out(data.data(), int(data.size()));
  out.WriteUBitLong(7, MAX_EVENT_BITS);
  out.WriteString("values");
  for (int i = 0; i < nKeys; ++i) {
    out.WriteUBitLong(TYPE_BOOL, GAMEEVENT_TYPE_BITS);
    out.WriteString("");
  }
  out.WriteUBitLong(TYPE_LOCAL, GAMEEVENT_TYPE_BITS);
  ASSERT_FALSE(out.IsOverflowed());
  bf_read in(data.data(), out.GetNumBytesWritten());
  std::string text = Output([&] { EXPECT_FALSE(Manager().ParseEventList(in, 1)); });
  EXPECT_NE(text.find("event values has too many keys"), std::string::npos) << text;
  EXPECT_NE(Manager().GetEventDescriptor("values")->keys->FindKey("s"), nullptr);
}
