// "rcon" in the shipped game against a stand-in remote console server
// (tests/wire/rcon_client.py, written from the wire description alone): the
// server refuses the password, still gets the command queued behind the
// authentication, and answers in TCP pieces the game must join; the
// screenshot it sends lands under the next free number.
#include "shipped_game.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class BlackboxRcon : public ShippedGameTest {};

std::string ReadAll(const std::string &path) {
  std::string text;
  if (FILE *pFile = fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0)
      text.append(buffer, n);
    fclose(pFile);
  }
  return text;
}

TEST_F(BlackboxRcon, CommandReachesARefusingServerAndTheAnswersArriveInPieces) {
  const std::string log =
      (std::filesystem::temp_directory_path() /
       ("rcon_fake_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log"))
          .string();
  const std::string command = "python3 " + std::string(QUARN_SOURCE_DIR) +
                              "/tests/wire/rcon_client.py --fake-server --refuse-auth --log " + log;
  FILE *pServer = popen(command.c_str(), "r");
  ASSERT_NE(pServer, nullptr);
  char line[64] = {};
  int nPort = 0;
  // The server's first line names its port once it listens.
  ASSERT_NE(fgets(line, sizeof(line), pServer), nullptr);
  ASSERT_EQ(sscanf(line, "listening %d", &nPort), 1) << line;

  WriteTreeFile("marrowfen/screenshot0000.jpg", "older");
  WriteTreeFile("marrowfen/screenshot0001.jpg", "older");
  WriteTreeFile("marrowfen/testscripts/rcon.txt", "rcon_address 127.0.0.1:" + std::to_string(nPort) +
                                                      "\n"
                                                      "rcon status \"two words\"\n"
                                                      "Test_StartLoop frames\n"
                                                      "Test_RunFrame\n"
                                                      "Test_LoopForNumSeconds frames 4\n"
                                                      "quit\n");
  std::vector<std::string> args = kHeadless;
  args.insert(args.end(), {"-testscript", "rcon.txt"});
  const GameRun run = RunWithArgs(args);
  pclose(pServer);
  ASSERT_EQ(run.m_nExitCode, 0) << run;

  EXPECT_TRUE(run.ConsoleHas("Bad RCON password")) << run;
  EXPECT_TRUE(run.ConsoleHas("fake output for status \"two words\"")) << run;
  EXPECT_TRUE(run.ConsoleHas("fake message")) << run;
  EXPECT_EQ(ReadTreeFile("marrowfen/screenshot0002.jpg"), "fake jpeg bytes") << run;
  EXPECT_EQ(ReadTreeFile("marrowfen/screenshot0000.jpg"), "older");

  // The authentication first (its own counter starts at 2), then the
  // command with the first id of the other counter.
  const std::string received = ReadAll(log);
  std::remove(log.c_str());
  EXPECT_EQ(received, "{\"id\": 2, \"type\": 3, \"first\": \"\", \"second\": \"\"}\n"
                      "{\"id\": 0, \"type\": 2, \"first\": \"status \\\"two words\\\"\", \"second\": \"\"}\n")
      << run;
}

} // namespace
