// The server log: its commands, line format, file names and the server
// events it turns into lines.
#include "engine/console/console_fixture.h"
#include "networktables/gameeventmanager.h"
#include "server/sv_cvars.h"
#include "server/sv_log.h"

#include "basis1/strtools.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

namespace {

const char kServerEvents[] = R"(
"events"
{
  "server_spawn" { "hostname" "string" }
  "server_shutdown" { "reason" "string" }
  "server_cvar" { "cvarname" "string" "cvarvalue" "string" }
  "server_message" { "text" "string" }
  "server_addban" { "name" "string" "userid" "short" "networkid" "string" "ip" "string" "duration" "string" "by" "string" "kicked" "bool" }
  "server_removeban" { "networkid" "string" "ip" "string" "by" "string" }
}
)";

class ServerLogTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    g_pFullFileSystem->AddSearchPath(GamePath().c_str(), "LOGDIR");
    WriteGameFile("resource/serverevents.res", kServerEvents);
    g_GameEventManager.LoadEventsFromFile("resource/serverevents.res");
    g_Log.Init();
    sv_logfile.SetValue(0);
  }
  void TearDown() override {
    g_Log.Reset();
    g_GameEventManager.Reset();
    for (ConVar *pVar : {&sv_logfile, &sv_logecho, &sv_logbans, &sv_log_onefile, &sv_logsdir})
      pVar->Revert();
    EngineCommandTest::TearDown();
  }
  // What one log line prints without its time stamp.
  static std::string WithoutStamp(const std::string &out) {
    return std::regex_replace(out, std::regex("L \\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d: "), "L ");
  }
};

TEST_F(ServerLogTest, LogCommandSwitchesAndReportsDestinations) {
  struct Case {
    const char *line;
    const char *output;
  } cases[] = {
      {"log", "Usage:  log < on | off >\nnot currently logging\n"},
      {"log maybe", "log:  unknown parameter maybe, 'on' and 'off' are valid\n"},
      {"log 1", "Server logging enabled.\n"},
      {"log", "Usage:  log < on | off >\ncurrently logging to: console\n"},
      {"sv_logecho 0; log", "Usage:  log < on | off >\ncurrently logging to: no destinations! (file, console, or "
                            "udp)\ncheck \"sv_logfile\", \"sv_logecho\", and \"logaddress_list\"\n"},
      {"sv_logecho 1; sv_logfile 1; logaddress_add 127.0.0.1:27500; log",
       "logaddress_add:  127.0.0.1:27500\nUsage:  log < on | off >\ncurrently logging to: file, console, udp\n"},
      {"sv_logecho 0; log OFF", "Server logging disabled.\n"},
      {"log off", ""},
      {"sv_logfile 0; log ON", "Server logging enabled.\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Run(std::string(c.line) + "\n"), c.output) << c.line;
  // The address list survives "log off".
  EXPECT_EQ(g_Log.GetLogAddressCount(), 1);
  g_Log.DelAllLogAddresses();
}

TEST_F(ServerLogTest, AddressListKeepsOneOfEachAddressAndPort) {
  struct Case {
    const char *line;
    const char *output;
  } cases[] = {
      {"logaddress_list", "logaddress_list:  no addresses in the list\n"},
      {"logaddress_add 127.0.0.1", "logaddress_add:  127.0.0.1:27015\n"},
      {"logaddress_add 127.0.0.1:27015", "logaddress_add:  127.0.0.1:27015 is already in the list\n"},
      {"logaddress_add 127.0.0.1:27016", "logaddress_add:  127.0.0.1:27016\n"},
      {"logaddress_add 127.0.0.1:0", "logaddress_add:  must specify a valid port\n"},
      {"logaddress_add 127.0.0.1:x", "logaddress_add:  must specify a valid port\n"},
      {"logaddress_add", "Usage:  logaddress_add ip:port\n"},
      {"logaddress_add a b", "Usage:  logaddress_add ip:port\n"},
      {"logaddress_list", "logaddress_list: 2 entries\n127.0.0.1:27015\n127.0.0.1:27016\n"},
      {"logaddress_del 127.0.0.1:27017", "logaddress_del:  address 127.0.0.1:27017 not found in the list\n"},
      {"logaddress_del 127.0.0.1", "logaddress_del:  127.0.0.1:27015\n"},
      {"logaddress_list", "logaddress_list: 1 entry\n127.0.0.1:27016\n"},
      {"logaddress_delall", "logaddress_delall:  all addresses cleared\n"},
      {"logaddress_delall", "logaddress_delall:  no addresses in the list\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Run(std::string(c.line) + "\n"), c.output) << c.line;
}

TEST_F(ServerLogTest, LinesCarryTheLocalTimeAndLongTextsAreRefused) {
  Run("log on\n");
  testing::internal::CaptureStdout();
  g_Log.Print("hello\n");
  g_Log.Print(std::string(1024, 'a').c_str());
  g_Log.Print(std::string(1025, 'b').c_str()); // refused, with a debug note below developer level 1
  g_Log.Print("");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_search(out, std::regex("^L \\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d: hello\n")))
      << out;
  EXPECT_EQ(WithoutStamp(out), "L hello\nL " + std::string(1024, 'a'));

  Run("log off\n");
  testing::internal::CaptureStdout();
  g_Log.Print("not while off\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ServerLogTest, NewFileTakesTheFirstFreeNumberAndLogsItsStart) {
  sv_logfile.SetValue(1);
  sv_logecho.SetValue(0);
  // hostip 0 and no server socket: the address part reads 0.
  auto prefix = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    Q_snprintf(text, sizeof(text), "logs/L000_000_000_000_0_%04i%02i%02i%02i%02i_", local.tm_year + 1900,
               local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return std::string(text);
  };
  const std::string before = prefix();
  for (int n = 0; n < 5; ++n)
    WriteGameFile(before + "00" + std::to_string(n) + ".log", "old\n");
  const std::string out = Run("log on\n");
  if (prefix() != before)
    GTEST_SKIP() << "the minute changed during the test";
  const std::string name = before + "005.log";
  std::string shown = name;
  for (char &c : shown)
    c = c == '/' ? '\\' : c;
  EXPECT_EQ(out, "Server logging enabled.\nServer logging data to file " + shown + "\n");
  ASSERT_TRUE(g_Log.HasFile());
  Run("log off\n");
  const std::string text = WithoutStamp(ReadGameFile(name));
  EXPECT_TRUE(std::regex_match(text, std::regex("L Log file started \\(file \"logs\\\\L[0-9_]+005.log\"\\) \\(game "
                                                "\"[^\"]*\"\\) \\(version \"\\d+\"\\)\nL Log file closed\n")))
      << text;
}

TEST_F(ServerLogTest, UnwritableFolderDisablesOnlyTheFile) {
  sv_logfile.SetValue(1);
  WriteGameFile("blocked", "a file where the folder should be\n");
  sv_logsdir.SetValue("blocked");
  const std::string out = Run("log on\n");
  EXPECT_NE(out.find("Unable to open logfiles under blocked/L"), std::string::npos) << out;
  EXPECT_NE(out.find("Logging disabled\n"), std::string::npos) << out;
  EXPECT_FALSE(g_Log.HasFile());
  EXPECT_TRUE(g_Log.IsActive());
}

TEST_F(ServerLogTest, ServerEventsBecomeLinesAndBansOnlyWithSvLogbans) {
  Run("log on\n");
  auto fire = [this](const char *pName, std::initializer_list<std::pair<const char *, const char *>> keys) {
    IGameEvent *pEvent = g_GameEventManager.CreateEvent(pName);
    EXPECT_NE(pEvent, nullptr) << pName;
    if (!pEvent)
      return std::string();
    for (const auto &key : keys)
      pEvent->SetString(key.first, key.second);
    testing::internal::CaptureStdout();
    g_GameEventManager.FireEvent(pEvent);
    return WithoutStamp(testing::internal::GetCapturedStdout());
  };
  EXPECT_EQ(fire("server_cvar", {{"cvarname", "sv_gravity"}, {"cvarvalue", "400"}}),
            "L server_cvar: \"sv_gravity\" \"400\"\n");
  EXPECT_EQ(fire("server_message", {{"text", "hi"}}), "L server_message: \"hi\"\n");
  EXPECT_EQ(fire("server_shutdown", {{"reason", "quit"}}), "L server_message: \"quit\"\n");

  const std::initializer_list<std::pair<const char *, const char *>> ban = {
      {"name", ""}, {"userid", "0"}, {"networkid", ""}, {"ip", "10.1.2.3"}, {"duration", "permanently"},
      {"by", "Console"}, {"kicked", "0"}};
  EXPECT_EQ(fire("server_addban", ban), "");
  sv_logbans.SetValue(1);
  EXPECT_EQ(fire("server_addban", ban),
            "L Addip: \"<><><>\" was banned by IP \"permanently\" by \"Console\" (IP \"10.1.2.3\")\n");
  EXPECT_EQ(fire("server_addban", {{"name", "Bob"}, {"userid", "3"}, {"networkid", "PLEXO_1:1:2"}, {"ip", ""},
                                   {"duration", "for 5.00 minutes"}, {"by", "Console"}, {"kicked", "1"}}),
            "L Banid: \"Bob<3><PLEXO_1:1:2><>\" was kicked and banned \"for 5.00 minutes\" by \"Console\"\n");
  EXPECT_EQ(fire("server_removeban", {{"networkid", "PLEXO_1:1:2"}, {"ip", ""}, {"by", "Console"}}),
            "L Removeid: \"<><PLEXO_1:1:2><>\" was unbanned by \"Console\"\n");
  EXPECT_EQ(fire("server_removeban", {{"networkid", ""}, {"ip", "10.1.2.3"}, {"by", "Console"}}),
            "L Removeip: \"<><><>\" was unbanned by \"Console\" (IP \"10.1.2.3\")\n");
}

} // namespace
