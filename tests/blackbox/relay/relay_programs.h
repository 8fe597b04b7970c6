// What the relay's blackbox tests run besides the dedicated servers: the game
// as a spectator and the independent Python tools. The fixture server library
// stands in for the game's own.
#pragma once

#include "shipped_game.h"

#include <chrono>
#include <regex>
#include <string>
#include <vector>

// Seconds of a clock text "m:ss" or "h:mm:ss" after the marker, -1 when absent.
inline int SecondsAfter(const std::string &text, const std::string &marker) {
  const std::regex clock(marker + "((\\d+:)?\\d+:\\d\\d)");
  std::smatch match;
  if (!std::regex_search(text, match, clock))
    return -1;
  int nSeconds = 0;
  std::string value = match[1];
  for (size_t nFrom = 0; nFrom <= value.size();) {
    const size_t nColon = value.find(':', nFrom);
    nSeconds = nSeconds * 60 + std::stoi(value.substr(nFrom, nColon - nFrom));
    if (nColon == std::string::npos)
      break;
    nFrom = nColon + 1;
  }
  return nSeconds;
}

class RelayProgramsTest : public ShippedGameTest {
protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    UseFixtureGameLibraries();
  }

  // The game as a spectator of the relay at that address.
  ProgramRun Spectator(const std::string &address) const {
    return ProgramOf("marrowfen.x86_64",
                     {"-textmode", "-nomessagebox", "-noshaderapi", "-nosound", "+connect", address});
  }

  // Gives the console command until the output shows that answer (a
  // spectator's commands reach the relay once its sign-on is over; totals
  // travel the relay tree every few seconds). Where the answering output
  // starts, or npos when none came within the limit.
  static size_t AskUntil(RunningProgram &program, const std::string &command, const std::string &answer,
                         int nLimitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      const size_t nFrom = program.Output().size();
      if (!program.Send(command + "\n"))
        break;
      if (program.WaitForOutput(answer, 3000, nFrom))
        return nFrom;
    }
    return std::string::npos;
  }

  ProgramResult Python(const std::string &script, const std::vector<std::string> &args,
                       const std::string &log) const {
    ProgramRun run = ProgramOf("marrowfen.x86_64", {});
    run.m_Exe = QUARN_PYTHON;
    run.m_Args = {"-B", std::string(QUARN_SOURCE_DIR) + script};
    run.m_Args.insert(run.m_Args.end(), args.begin(), args.end());
    run.m_StdoutFile = run.m_StderrFile = m_Temp / log;
    return RunProgram(run);
  }
};
