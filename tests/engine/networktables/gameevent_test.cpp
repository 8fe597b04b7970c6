// The game-event manager: descriptors from files, listeners and their kinds,
// creating and firing, and the older key-values face.
#include "gameevent_test_util.h"

#include "basis1/keyvalues.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const char kEvents[] = R"(
"events"
{
  "round_start"
  {
    "timelimit" "long"
    "objective" "string"
  }
  "round_start"
  {
    "winner" "byte"
  }
  "hint_local"
  {
    "local"   "1"
    "text"    "string"
  }
  "player_ping"
  {
    "reliable" "0"
    "userid"   "short"
    "secret"   "local"
    "odd"      "Short"
  }
  "not_an_event" "5"
  "empty_event"
  {
  }
}
)";

// The declared keys of a descriptor as "name:type" in order.
std::string KeysOf(CGameEventDescriptor *descriptor) {
  std::string out;
  for (KeyValues *key = descriptor->keys->GetFirstSubKey(); key; key = key->GetNextKey())
    out += std::string(key->GetName()) + ":" + std::to_string(key->GetInt()) + " ";
  return out;
}

TEST_F(GameEventTest, LoadingDeclaresEventsKeysAndFlags) {
  std::string out = Output([&] { EXPECT_EQ(Load(kEvents), 4); });
  EXPECT_NE(out.find("CGameEventManager:: unknown type 'Short' for key 'odd' [player_ping].\n"),
            std::string::npos);

  // A second declaration replaces the first one's keys.
  EXPECT_EQ(KeysOf(Manager().GetEventDescriptor("ROUND_START")), "winner:5 ");
  EXPECT_EQ(KeysOf(Manager().GetEventDescriptor("player_ping")), "userid:4 secret:0 odd:0 ");
  EXPECT_EQ(Manager().GetEventDescriptor("not_an_event"), nullptr);
  ASSERT_NE(Manager().GetEventDescriptor("empty_event"), nullptr);

  IGameEvent *local = Manager().CreateEvent("hint_local", true);
  IGameEvent *ping = Manager().CreateEvent("player_ping", true);
  ASSERT_TRUE(local && ping);
  EXPECT_TRUE(local->IsLocal());
  EXPECT_TRUE(local->IsReliable());
  EXPECT_FALSE(ping->IsLocal());
  EXPECT_FALSE(ping->IsReliable());
  EXPECT_STREQ(ping->GetName(), "player_ping");
  EXPECT_FALSE(ping->IsEmpty("splitscreenplayer"));
  Manager().FreeEvent(local);
  Manager().FreeEvent(ping);

  EXPECT_EQ(Manager().LoadEventsFromFile("resource/missing.res"), 0);
}

TEST_F(GameEventTest, TheFiveHundredThirteenthEventIsRefused) {
  std::string text = "\"events\"\n{\n";
  for (int i = 0; i < MAX_EVENT_NUMBER + 1; ++i)
    text += "\"ev" + std::to_string(i) + "\" { \"v\" \"long\" }\n";
  text += "}\n";
  std::string out = Output([&] { EXPECT_EQ(Load(text), MAX_EVENT_NUMBER); });
  EXPECT_NE(out.find("couldn't register event 'ev512', limit reached (512).\n"), std::string::npos);
  EXPECT_EQ(Manager().GetEventDescriptor("ev512"), nullptr);
  IGameEvent *last = Manager().CreateEvent("ev511", true);
  ASSERT_NE(last, nullptr);
  Manager().FreeEvent(last);
  // Redeclaring a known event still works at the limit.
  EXPECT_EQ(Load("\"e\" { \"ev0\" { \"w\" \"bool\" } }", "resource/more.res"), MAX_EVENT_NUMBER);
  EXPECT_EQ(KeysOf(Manager().GetEventDescriptor("ev0")), "w:6 ");
}

TEST_F(GameEventTest, CreateEventNeedsAListenerUnlessForced) {
  Load(kEvents);
  EXPECT_EQ(Manager().CreateEvent("round_start"), nullptr);
  EXPECT_EQ(Manager().CreateEvent(nullptr, true), nullptr);
  EXPECT_EQ(Manager().CreateEvent("", true), nullptr);
  std::string out = Output([&] { EXPECT_EQ(Manager().CreateEvent("nope", true), nullptr); });
  EXPECT_NE(out.find("CreateEvent: event 'nope' not registered.\n"), std::string::npos);

  RecordingListener listener;
  ASSERT_TRUE(Manager().AddListener(&listener, "round_start", true));
  IGameEvent *event = Manager().CreateEvent("round_start");
  ASSERT_NE(event, nullptr);
  Manager().FreeEvent(event);

  // The cookie caches the descriptor's position; a stale cookie is looked up again.
  int cookie = 0;
  CGameEventDescriptor *descriptor = Manager().GetEventDescriptor("player_ping", &cookie);
  EXPECT_NE(cookie, 0);
  EXPECT_EQ(Manager().GetEventDescriptor("PLAYER_PING", &cookie), descriptor);
  int wrong = cookie;
  EXPECT_EQ(Manager().GetEventDescriptor("round_start", &wrong), Manager().GetEventDescriptor("round_start"));
  EXPECT_NE(wrong, cookie);
}

TEST_F(GameEventTest, ListenerKeepsTheKindOfItsFirstSubscription) {
  Load(kEvents);
  RecordingListener listener;
  EXPECT_FALSE(Manager().AddListener(&listener, nullptr, true));
  std::string out = Output([&] { EXPECT_FALSE(Manager().AddListener(&listener, "", true)); });
  EXPECT_NE(out.find("AddListener: event '' unknown.\n"), std::string::npos);

  EXPECT_TRUE(Manager().AddListener(&listener, "round_start", true));
  EXPECT_TRUE(Manager().AddListener(&listener, "player_ping", false)); // stays server side
  EXPECT_TRUE(Manager().AddListener(&listener, "player_ping", false)); // once only
  EXPECT_TRUE(Manager().FindListener(&listener, "player_ping"));
  EXPECT_FALSE(Manager().FindListener(&listener, "hint_local"));

  Manager().FireEventClientSide(Manager().CreateEvent("player_ping"));
  EXPECT_TRUE(listener.m_Received.empty());
  Manager().FireEvent(Manager().CreateEvent("player_ping"));
  EXPECT_EQ(listener.m_Received, std::vector<std::string>{"player_ping"});
  EXPECT_EQ(Manager().GetEventDescriptor("player_ping")->listeners.Count(), 1);

  Manager().RemoveListener(&listener);
  EXPECT_FALSE(Manager().FindListener(&listener, "round_start"));
  EXPECT_EQ(Manager().CreateEvent("round_start"), nullptr);
}

// Which listeners a firing reaches, by kind and by how it is fired.
TEST_F(GameEventTest, FiringReachesListenersByKind) {
  Load(kEvents);
  struct Case {
    const char *event;
    bool bClientSide;
    bool bDontBroadcast;
    bool server, client, stub;
  } const cases[] = {
      {"round_start", false, false, true, false, true},
      {"round_start", false, true, true, false, false},
      {"round_start", true, false, false, true, false},
      {"hint_local", false, false, true, false, false}, // local: no stub
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.event) + (c.bClientSide ? " client" : " server") +
                 (c.bDontBroadcast ? " quiet" : ""));
    RecordingListener server, client, stub;
    ASSERT_TRUE(Manager().AddListener(&server, c.event, true));
    ASSERT_TRUE(Manager().AddListener(&client, c.event, false));
    ASSERT_TRUE(Manager().AddListener(&stub, Manager().GetEventDescriptor(c.event), GAMEEVENT_CLIENTSTUB));
    IGameEvent *event = Manager().CreateEvent(c.event);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(c.bClientSide ? Manager().FireEventClientSide(event)
                              : Manager().FireEvent(event, c.bDontBroadcast));
    EXPECT_EQ(server.m_Received.size(), c.server ? 1u : 0u);
    EXPECT_EQ(client.m_Received.size(), c.client ? 1u : 0u);
    EXPECT_EQ(stub.m_Received.size(), c.stub ? 1u : 0u);
    Manager().RemoveListener(&server);
    Manager().RemoveListener(&client);
    Manager().RemoveListener(&stub);
  }
}

TEST_F(GameEventTest, AStaleListenerIsNotCalled) {
  Load(kEvents);
  RecordingListener listener;
  Manager().AddListener(&listener, "round_start", true);
  listener.m_nDebugId = EVENT_DEBUG_ID_SHUTDOWN;
  std::string out = Output([&] { Manager().FireEvent(Manager().CreateEvent("round_start")); });
  EXPECT_TRUE(listener.m_Received.empty());
  EXPECT_NE(out.find("GameEventListener2 callback in list that should NOT be - round_start!\n"),
            std::string::npos);
}

// Firing hands the event over: firing or freeing it again, or firing an
// object the manager never made, is refused without touching it.
TEST_F(GameEventTest, FiredEventsBelongToTheManager) {
  Load(kEvents);
  IGameEvent *event = Manager().CreateEvent("round_start", true);
  EXPECT_TRUE(Manager().FireEvent(event));
  EXPECT_FALSE(Manager().FireEvent(event));
  Manager().FreeEvent(event);
  EXPECT_FALSE(Manager().FireEvent(nullptr));

  CGameEventManager other;
  IGameEvent *stranger = Manager().CreateEvent("round_start", true);
  EXPECT_FALSE(other.FireEvent(stranger));
  EXPECT_EQ(other.DuplicateEvent(stranger), nullptr);
  Manager().FreeEvent(stranger);
}

TEST_F(GameEventTest, ListenersMayChangeTheManagerWhileAnEventIsDelivered) {
  Load(kEvents);
  RecordingListener first, second, third;
  Manager().AddListener(&first, "round_start", true);
  Manager().AddListener(&second, "round_start", true);
  Manager().AddListener(&third, "round_start", true);
  // The first removes the second and fires a nested event; the second is
  // not called any more.
  first.m_OnFire = [&](IGameEvent *event) {
    if (std::string(event->GetName()) != "round_start")
      return;
    Manager().RemoveListener(&second);
    Manager().FreeEvent(event); // refused while it is being delivered
    Manager().FireEvent(Manager().CreateEvent("player_ping", true));
  };
  EXPECT_TRUE(Manager().FireEvent(Manager().CreateEvent("round_start")));
  EXPECT_EQ(first.m_Received, std::vector<std::string>{"round_start"});
  EXPECT_TRUE(second.m_Received.empty());
  EXPECT_EQ(third.m_Received, std::vector<std::string>{"round_start"});

  // A reset from inside a delivery ends it.
  third.m_OnFire = [&](IGameEvent *) { Manager().Reset(); };
  first.m_OnFire = nullptr;
  Manager().AddListener(&third, "player_ping", true);
  Manager().AddListener(&first, "player_ping", true);
  first.m_Received.clear();
  EXPECT_TRUE(Manager().FireEvent(Manager().CreateEvent("player_ping")));
  EXPECT_TRUE(first.m_Received.empty());
  EXPECT_EQ(Manager().GetDescriptorCount(), 0);
}

TEST_F(GameEventTest, DuplicateCopiesTheKeys) {
  Load(kEvents);
  IGameEvent *event = Manager().CreateEvent("round_start", true);
  event->SetInt("winner", 3);
  event->SetString("note", "x");
  IGameEvent *copy = Manager().DuplicateEvent(event);
  ASSERT_NE(copy, nullptr);
  event->SetInt("winner", 4);
  EXPECT_EQ(copy->GetInt("winner"), 3);
  EXPECT_STREQ(copy->GetString("note"), "x");
  EXPECT_STREQ(copy->GetName(), "round_start");
  Manager().FreeEvent(event);
  Manager().FreeEvent(copy);
}

TEST_F(GameEventTest, ClientListenersMarkTheListenListChanged) {
  Load(kEvents);
  Manager().HasClientListenersChanged(true);
  RecordingListener server, client;
  Manager().AddListener(&server, "round_start", true);
  EXPECT_FALSE(Manager().HasClientListenersChanged(false));
  Manager().AddListener(&client, "round_start", false);
  EXPECT_TRUE(Manager().HasClientListenersChanged(false));
  EXPECT_TRUE(Manager().HasClientListenersChanged(true));
  EXPECT_FALSE(Manager().HasClientListenersChanged(true));
  Manager().RemoveListener(&server);
  EXPECT_FALSE(Manager().HasClientListenersChanged(true));
  Manager().RemoveListener(&client);
  EXPECT_TRUE(Manager().HasClientListenersChanged(true));
}

TEST_F(GameEventTest, ReloadRenumbersEveryFileInLoadOrder) {
  Load(kEvents, "resource/a.res");
  Load("\"b\" { \"late_event\" { \"n\" \"long\" } \"round_start\" { \"z\" \"bool\" } }", "resource/b.res");
  EXPECT_EQ(Manager().GetEventDescriptor("late_event")->eventid, -1);
  Manager().ReloadEventDefinitions();
  for (int i = 0; i < Manager().GetDescriptorCount(); ++i)
    EXPECT_EQ(Manager().GetDescriptorAt(i)->eventid, i);
  EXPECT_EQ(Manager().GetEventDescriptor(4), Manager().GetEventDescriptor("late_event"));
  // b.res loads after a.res again, so its keys stand.
  EXPECT_EQ(KeysOf(Manager().GetEventDescriptor("round_start")), "z:6 ");
  EXPECT_EQ(Manager().GetEventDescriptor(-1), nullptr);
}

// Start-up loads the engine's own file from the game folder; the shipped
// one declares what the engine fires, and every key type in it is known.
TEST_F(GameEventTest, InitLoadsTheShippedServerEvents) {
  std::ifstream file(std::string(QUARN_SOURCE_DIR) + "/content/marrowfen/resource/serverevents.res");
  std::stringstream text;
  text << file.rdbuf();
  ASSERT_FALSE(text.str().empty());
  WriteGameFile("resource/serverevents.res", text.str());
  std::string out = Output([&] { EXPECT_TRUE(Manager().Init()); });
  EXPECT_EQ(out.find("unknown type"), std::string::npos) << out;
  for (const char *name :
       {"server_spawn", "server_shutdown", "server_cvar", "server_addban", "server_removeban",
        "player_connect", "player_disconnect", "gvtv_status", "gvtv_chat"})
    EXPECT_NE(Manager().GetEventDescriptor(name), nullptr) << name;
  Manager().Shutdown();
  EXPECT_EQ(Manager().GetDescriptorCount(), 0);
}

class OldListener : public IGameEventListener {
public:
  void FireGameEvent(KeyValues *event) override {
    m_Received.push_back(event->GetName() + std::string("=") + event->GetString("text"));
  }
  std::vector<std::string> m_Received;
};

TEST_F(GameEventTest, TheOlderFaceDeliversTrees) {
  // The older face works on the engine's one manager.
  CGameEventManager &engine = g_GameEventManager;
  WriteGameFile("resource/old.res", kEvents);
  IGameEventManager *old = GameEventManagerOld();
  old->Reset();
  EXPECT_EQ(old->LoadEventsFromFile("resource/old.res"), 4);
  ASSERT_NE(old->GetEvent("hint_local"), nullptr);
  EXPECT_STREQ(old->GetEvent("hint_local")->GetName(), "descriptor");

  OldListener listener;
  std::string out = Output([&] { EXPECT_TRUE(old->AddListenerAll(&listener, false)); });
  EXPECT_NE(out.find("Warning! Game event listener registerd for all events."), std::string::npos);
  EXPECT_FALSE(old->AddListenerAll(nullptr, false));
  EXPECT_FALSE(old->AddListener(&listener, "nope", true));
  EXPECT_TRUE(engine.HasClientListenersChanged(true));

  KeyValues *tree = new KeyValues("hint_local", "text", "hello");
  EXPECT_TRUE(old->FireEventClientOnly(tree));
  EXPECT_EQ(listener.m_Received, std::vector<std::string>{"hint_local=hello"});
  KeyValues *serverOnly = new KeyValues("hint_local", "text", "x");
  EXPECT_TRUE(old->FireEventServerOnly(serverOnly)); // client-side listener: not called
  EXPECT_EQ(listener.m_Received.size(), 1u);
  EXPECT_FALSE(old->FireEvent(nullptr));
  out = Output([&] { EXPECT_EQ(old->UnserializeKeyValue(nullptr), nullptr); });
  EXPECT_NE(out.find("UnserializeKeyValue:: not supported\n"), std::string::npos);

  old->RemoveListener(&listener);
  EXPECT_TRUE(engine.HasClientListenersChanged(true));
  out = Output([&] { old->RemoveListener(&listener); });
  EXPECT_NE(out.find("RemoveListenerOld: couldn't find listener\n"), std::string::npos);
  old->Reset();
}

TEST_F(GameEventTest, ShowEventsPrintsFiredKeys) {
  Load(kEvents);
  RecordingListener listener;
  Manager().AddListener(&listener, "player_ping", false);
  net_showevents.SetValue(1);
  IGameEvent *event = Manager().CreateEvent("player_ping");
  event->SetInt("userid", 7);
  event->SetString("secret", "s");
  std::string out = Output([&] { Manager().FireEventClientSide(event); });
  EXPECT_NE(
      out.find("Game event \"player_ping\", Tick 0:\n- \"userid\" = \"7\"\n- \"secret\" = \"s\" (local)\n"),
      std::string::npos);
  // Server-side events print from 2 up.
  out = Output([&] { Manager().FireEvent(Manager().CreateEvent("player_ping", true)); });
  EXPECT_EQ(out.find("Server event"), std::string::npos);
}

} // namespace
