// The broadcast relay of a dedicated server, from outside: with "tv_enable"
// the server's QuarnTV player feeds a relay on its own UDP port, which the
// independent probe queries (a relay names itself with server type 'p'),
// and "tv_record" writes a demo that the independent demo reader takes
// apart. The fixture server library stands in for the game's own.
#include "free_port.h"
#include "relay_programs.h"

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Generous: under the sanitizers a start takes seconds.
constexpr int kStartLimitMs = 60000;
constexpr int kQuitLimitMs = 60000;

class BlackboxRelay : public RelayProgramsTest {
protected:
  // With a delay, the fixture's director puts the game's tick that many
  // seconds ago on air.
  ProgramRun Server(int nPort, int nRelayPort, int nDelay = 0) const {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port", std::to_string(nPort),
                                        "-maxplayers", "4", "-fixture_tvdelay", std::to_string(nDelay), "+tv_port",
                                        std::to_string(nRelayPort), "+tv_enable", "1", "+map", "boxroom"});
  }
  // Two different free UDP ports: the game's and the relay's.
  static void TwoPorts(int &nPort, int &nRelayPort) {
    nPort = FreeUdpPort();
    nRelayPort = FreeUdpPort();
    ASSERT_NE(nPort, 0);
    ASSERT_NE(nRelayPort, 0);
    ASSERT_NE(nPort, nRelayPort);
  }
  // The one file of that name under the tree.
  std::filesystem::path Written(const std::string &name) const {
    std::vector<std::filesystem::path> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(m_Temp))
      if (entry.path().filename() == name)
        found.push_back(entry.path());
    return found.size() == 1 ? found[0] : std::filesystem::path();
  }
};

TEST_F(BlackboxRelay, TheRelayAnswersQueriesAsARelayAndRecordsADemo) {
  int nPort = 0, nRelayPort = 0;
  ASSERT_NO_FATAL_FAILURE(TwoPorts(nPort, nRelayPort));

  RunningProgram server(Server(nPort, nRelayPort));
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("Spawn Server: boxroom", kStartLimitMs)) << server.Output();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  const ProgramResult relayProbe =
      Python("/tests/wire/oob_probe.py",
             {"--probe", "127.0.0.1:" + std::to_string(nRelayPort), "--steps", "ping,info", "--expect-type", "p",
              "--wait", "30"},
             "probe_relay.txt");
  EXPECT_EQ(relayProbe.m_nExitCode, 0) << relayProbe.m_Stdout << relayProbe.m_Stderr;
  const ProgramResult gameProbe = Python(
      "/tests/wire/oob_probe.py",
      {"--probe", "127.0.0.1:" + std::to_string(nPort), "--steps", "info", "--expect-type", "d", "--source",
       "127.0.0.7"},
      "probe_game.txt");
  EXPECT_EQ(gameProbe.m_nExitCode, 0) << gameProbe.m_Stdout << gameProbe.m_Stderr;

  size_t nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_status\n"));
  EXPECT_TRUE(server.WaitForOutput("Master \"QuarnTV\", delay 0", kStartLimitMs, nFrom)) << server.Output();

  nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_record ../bad\n"));
  EXPECT_TRUE(server.WaitForOutput("record ../bad: invalid path.", kStartLimitMs, nFrom)) << server.Output();
  ASSERT_TRUE(server.Send("tv_record d\n"));
  EXPECT_TRUE(server.WaitForOutput("Recording QuarnTV demo to d.dem...", kStartLimitMs, nFrom)) << server.Output();
  // A few frames of the broadcast go into the file before it ends.
  for (int i = 0; i < 3; ++i) {
    nFrom = server.Output().size();
    ASSERT_TRUE(server.Send("tv_status\n"));
    ASSERT_TRUE(server.WaitForOutput("Recording to \"d.dem\"", kStartLimitMs, nFrom)) << server.Output();
  }
  ASSERT_TRUE(server.Send("tv_stoprecord\n"));
  EXPECT_TRUE(server.WaitForOutput("Completed QuarnTV demo \"d.dem\"", kStartLimitMs, nFrom)) << server.Output();
  // Started and stopped within one frame: sign-on, sync tick and stop only.
  nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_record e; tv_stoprecord\n"));
  EXPECT_TRUE(server.WaitForOutput("Completed QuarnTV demo \"e.dem\", recording time 0.0", kStartLimitMs, nFrom))
      << server.Output();

  // Stopping the broadcast drops the QuarnTV player; the game runs on.
  nFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_stop\n"));
  EXPECT_TRUE(server.WaitForOutput("QuarnTV stopped, 0 clients disconnected.", kStartLimitMs, nFrom))
      << server.Output();
  ASSERT_TRUE(server.Send("tv_status\n"));
  EXPECT_TRUE(server.WaitForOutput("QuarnTV not active.", kStartLimitMs, nFrom)) << server.Output();

  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();

  const std::filesystem::path demo = Written("d.dem");
  ASSERT_FALSE(demo.empty()) << "one d.dem in the tree";
  const ProgramResult dump =
      Python("/tests/formats/demo_dump.py", {demo.string(), "--expect-map", "boxroom"}, "demo_dump.txt");
  EXPECT_EQ(dump.m_nExitCode, 0) << dump.m_Stdout << dump.m_Stderr;

  const std::filesystem::path empty = Written("e.dem");
  ASSERT_FALSE(empty.empty()) << "one e.dem in the tree";
  const ProgramResult emptyDump = Python("/tests/formats/demo_dump.py", {empty.string(), "--print"}, "empty_dump.txt");
  EXPECT_EQ(emptyDump.m_nExitCode, 0) << emptyDump.m_Stdout << emptyDump.m_Stderr;
  EXPECT_NE(emptyDump.m_Stdout.find(": 0 ticks, 0 packet records"), std::string::npos) << emptyDump.m_Stdout;
  EXPECT_NE(emptyDump.m_Stdout.find("dem_signon"), std::string::npos) << emptyDump.m_Stdout;
}

// A demo the master recorded loads into the relay of a fresh process with
// "editdemo", which stays up for more commands.
TEST_F(BlackboxRelay, ARecordedDemoLoadsIntoAFreshRelay) {
  int nPort = 0, nRelayPort = 0;
  ASSERT_NO_FATAL_FAILURE(TwoPorts(nPort, nRelayPort));
  {
    RunningProgram server(Server(nPort, nRelayPort));
    ASSERT_TRUE(server.StartError().empty()) << server.StartError();
    ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();
    size_t nFrom = server.Output().size();
    ASSERT_TRUE(server.Send("tv_record loadme\n"));
    ASSERT_TRUE(server.WaitForOutput("Recording QuarnTV demo to loadme.dem...", kStartLimitMs, nFrom))
        << server.Output();
    for (int i = 0; i < 3; ++i) {
      nFrom = server.Output().size();
      ASSERT_TRUE(server.Send("tv_status\n"));
      ASSERT_TRUE(server.WaitForOutput("Recording to \"loadme.dem\"", kStartLimitMs, nFrom)) << server.Output();
    }
    ASSERT_TRUE(server.Send("tv_stoprecord\nquit\n"));
    EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
  }
  ASSERT_FALSE(Written("loadme.dem").empty()) << "one loadme.dem in the tree";
  // A damaged copy beside it: cut inside its first records.
  {
    std::ifstream in(Written("loadme.dem"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream out(Written("loadme.dem").parent_path() / "cut.dem", std::ios::binary);
    out.write(bytes.data(), std::streamsize(std::min<size_t>(bytes.size(), 1200)));
  }

  const auto Relay = [&] {
    return ProgramOf(kDedicatedServer, {"-game", "marrowfen", "-nomessagebox", "-port", std::to_string(FreeUdpPort())});
  };
  {
    RunningProgram relay(Relay());
    ASSERT_TRUE(relay.StartError().empty()) << relay.StartError();
    size_t nFrom = relay.Output().size();
    ASSERT_TRUE(relay.Send("editdemo\n"));
    EXPECT_TRUE(relay.WaitForOutput("editdemo <demoname> : edits a demo", kStartLimitMs, nFrom)) << relay.Output();
    nFrom = relay.Output().size();
    ASSERT_TRUE(relay.Send("editdemo loadme\n"));
    EXPECT_TRUE(relay.WaitForOutput("Reading time :", kStartLimitMs, nFrom)) << relay.Output();
    EXPECT_EQ(relay.Output().find("damaged", nFrom), std::string::npos) << relay.Output();
    EXPECT_EQ(relay.Output().find("Failed to read demo header", nFrom), std::string::npos) << relay.Output();
    ASSERT_TRUE(relay.Send("quit\n"));
    EXPECT_EQ(relay.Finish(kQuitLimitMs), 0) << relay.Output();
  }
  // A dedicated process ends on a damaged demo, saying why.
  RunningProgram relay(Relay());
  ASSERT_TRUE(relay.StartError().empty()) << relay.StartError();
  ASSERT_TRUE(relay.Send("editdemo cut\n"));
  EXPECT_NE(relay.Finish(kQuitLimitMs), 0) << relay.Output();
  EXPECT_NE(relay.Output().find("Error reading demo message data."), std::string::npos) << relay.Output();
}

// The game, in a second process, watches the dedicated server's broadcast on
// the relay port: it signs on to the relay, the relay keeps it as a spectator
// and answers its "status" with the broadcast's delay, and the tick on air
// stays that delay behind the game.
TEST_F(BlackboxRelay, ASpectatorWatchesTheBroadcastItsDelayLate) {
  constexpr int kDelay = 6;
  int nPort = 0, nRelayPort = 0;
  ASSERT_NO_FATAL_FAILURE(TwoPorts(nPort, nRelayPort));
  const std::string relayAddress = "127.0.0.1:" + std::to_string(nRelayPort);

  // Spectators are no players: without this the empty server sleeps and
  // the broadcast stands still.
  ProgramRun run = Server(nPort, nRelayPort, kDelay);
  run.m_Args.insert(run.m_Args.end() - 2, {"+sv_hibernate_when_empty", "0"});
  RunningProgram server(run);
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  RunningProgram game(Spectator(relayAddress));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();
  ASSERT_TRUE(game.WaitForOutput("Connected to " + relayAddress, kStartLimitMs)) << game.Output();
  ASSERT_TRUE(server.WaitForOutput("connected (127.0.0.1:", kStartLimitMs)) << server.Output();
  // Once signed on, the spectator's "status" goes to the relay, which
  // answers it (asked again until the sign-on is over).
  size_t nGameFrom = AskUntil(game, "status", "Total Slots", kStartLimitMs);
  ASSERT_NE(nGameFrom, std::string::npos) << game.Output() << "\n--- server ---\n" << server.Output();
  EXPECT_TRUE(game.WaitForOutput("QuarnTV Master \"QuarnTV\", delay " + std::to_string(kDelay), kStartLimitMs,
                                 nGameFrom))
      << game.Output();
  EXPECT_TRUE(game.WaitForOutput("Local Slots 64, Spectators 1, Proxies 0", kStartLimitMs, nGameFrom))
      << game.Output();

  // Once the broadcast runs longer than its delay, the tick on air is the
  // game's of the delay ago: behind the time the relay has been on line,
  // by about the delay.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
  int nOnline = -1, nGameTime = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    const size_t nFrom = server.Output().size();
    ASSERT_TRUE(server.Send("tv_status\n"));
    ASSERT_TRUE(server.WaitForOutput("Total Slots", kStartLimitMs, nFrom)) << server.Output();
    const std::string answer = server.Output().substr(nFrom);
    nOnline = SecondsAfter(answer, "Online ");
    nGameTime = SecondsAfter(answer, "Game Time ");
    if (nOnline >= kDelay + 8)
      break;
  }
  ASSERT_GE(nOnline, kDelay + 8) << server.Output();
  // Without the delay the game time would be ahead of the online time.
  EXPECT_LE(nGameTime, nOnline - kDelay + 3) << server.Output();
  EXPECT_GE(nGameTime, nOnline - kDelay - 3) << server.Output();

  // The spectator is still there, active.
  nGameFrom = game.Output().size();
  ASSERT_TRUE(game.Send("status\n"));
  EXPECT_TRUE(game.WaitForOutput("Local Slots 64, Spectators 1, Proxies 0", kStartLimitMs, nGameFrom))
      << game.Output();

  // A new relay name renames the broadcast player in the game.
  const size_t nServerFrom = server.Output().size();
  ASSERT_TRUE(server.Send("tv_name Studio\nstatus\n"));
  EXPECT_TRUE(server.WaitForOutput("\"Studio\"", kStartLimitMs, nServerFrom)) << server.Output();

  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kQuitLimitMs), 0) << game.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
}

// The same watch through a recording forwarder: the independent decoder
// takes the relay's side of the sign-on apart (checksums, reliable streams,
// every message) and finds its steps in order: the view and the title at
// spawn, the entities, and the answer to the spectator's "status".
TEST_F(BlackboxRelay, TheSpectatorsSignonDecodesIndependently) {
  int nPort = 0, nRelayPort = 0;
  ASSERT_NO_FATAL_FAILURE(TwoPorts(nPort, nRelayPort));
  const std::filesystem::path capture = m_Temp / "spectator_capture.txt";

  ProgramRun run = Server(nPort, nRelayPort);
  run.m_Args.insert(run.m_Args.end() - 2, {"+sv_hibernate_when_empty", "0"});
  RunningProgram server(run);
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  ProgramRun forwarder = ProgramOf("marrowfen.x86_64", {});
  forwarder.m_Exe = QUARN_PYTHON;
  forwarder.m_Args = {"-B", std::string(QUARN_SOURCE_DIR) + "/tests/wire/udp_relay.py", "--listen", "127.0.0.1:0",
                      "--forward", "127.0.0.1:" + std::to_string(nRelayPort), "--capture", capture.string()};
  std::optional<RunningProgram> recorder;
  recorder.emplace(forwarder);
  ASSERT_TRUE(recorder->StartError().empty()) << recorder->StartError();
  ASSERT_TRUE(recorder->WaitForOutput(", forwarding to", kStartLimitMs)) << recorder->Output();
  const std::string listening = "listening on ";
  const size_t nAt = recorder->Output().find(listening);
  ASSERT_NE(nAt, std::string::npos) << recorder->Output();
  const size_t nFrom = nAt + listening.size();
  const std::string address = recorder->Output().substr(nFrom, recorder->Output().find(',', nFrom) - nFrom);

  RunningProgram game(Spectator(address));
  ASSERT_TRUE(game.StartError().empty()) << game.StartError();
  ASSERT_NE(AskUntil(game, "status", "Total Slots", kStartLimitMs), std::string::npos)
      << game.Output() << "\n--- server ---\n" << server.Output();
  // The capture ends with the spectator still watching: a datagram that
  // closes the channel is not read to its end, so it would not decode whole.
  recorder.reset();

  ASSERT_TRUE(game.Send("quit\n"));
  EXPECT_EQ(game.Finish(kQuitLimitMs), 0) << game.Output();
  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();

  const ProgramResult decoded =
      Python("/tests/wire/chan_decode.py", {"capture", capture.string(), "--verbose", "--expect",
                                            "c2s oob q,s2c oob A,c2s oob k,s2c oob B,s2c svc_ServerInfo,"
                                            "s2c net_SignonState 3,s2c svc_ClassInfo,s2c net_SignonState 4,"
                                            "s2c svc_SetView,s2c svc_GameEvent,s2c net_SignonState 5,"
                                            "s2c svc_PacketEntities,c2s net_SignonState 6,c2s net_StringCmd,"
                                            "s2c svc_Print"},
             "spectator_decode.txt");
  EXPECT_EQ(decoded.m_nExitCode, 0) << decoded.m_Stdout << decoded.m_Stderr;
}

// "tv_password" on the dedicated server: a spectator whose game gives the
// wrong "password" is dropped, one giving it in other letter case watches.
TEST_F(BlackboxRelay, SpectatorsNeedTheRelayPassword) {
  int nPort = 0, nRelayPort = 0;
  ASSERT_NO_FATAL_FAILURE(TwoPorts(nPort, nRelayPort));
  const std::string relayAddress = "127.0.0.1:" + std::to_string(nRelayPort);

  ProgramRun run = Server(nPort, nRelayPort);
  run.m_Args.insert(run.m_Args.end() - 2, {"+tv_password", "Secret"});
  RunningProgram server(run);
  ASSERT_TRUE(server.StartError().empty()) << server.StartError();
  ASSERT_TRUE(server.WaitForOutput("QuarnTV broadcast active.", kStartLimitMs)) << server.Output();

  const struct {
    const char *pPassword;
    bool bAdmitted;
  } cases[] = {{"wrong", false}, {"sECRET", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pPassword);
    const size_t nServerFrom = server.Output().size();
    ProgramRun spectator = Spectator(relayAddress);
    spectator.m_Args.insert(spectator.m_Args.end() - 2, {"+password", c.pPassword});
    RunningProgram game(spectator);
    ASSERT_TRUE(game.StartError().empty()) << game.StartError();
    if (c.bAdmitted) {
      EXPECT_NE(AskUntil(game, "status", "Local Slots 64, Spectators 1", kStartLimitMs), std::string::npos)
          << game.Output() << "\n--- server ---\n" << server.Output();
    } else {
      EXPECT_TRUE(server.WaitForOutput("(Bad spectator password)", kStartLimitMs, nServerFrom)) << server.Output();
    }
    // The password is never shown.
    EXPECT_EQ(server.Output().find(c.pPassword, nServerFrom), std::string::npos) << server.Output();
    ASSERT_TRUE(game.Send("quit\n"));
    EXPECT_EQ(game.Finish(kQuitLimitMs), 0) << game.Output();
  }

  ASSERT_TRUE(server.Send("quit\n"));
  EXPECT_EQ(server.Finish(kQuitLimitMs), 0) << server.Output();
}

} // namespace
