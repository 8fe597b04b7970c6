// Runs the shipped program as a user would: the built run tree is copied to a
// fresh temporary folder per test (without a saved config.cfg, as a fresh
// install has none), and the executable runs from a working folder outside
// it. Each run has a clean environment of its own: the single-instance lock,
// the instance socket, the registry file and the home folder all belong to
// the test's folder, so tests run in parallel. A test sees what a user sees:
// standard output and error, console.log, the files left in the tree and the
// exit code.
//
//   TEST_F(ShippedGameTest, Example) {
//     const GameRun run = Run({"echo hello"});
//     EXPECT_EQ(run.m_nExitCode, 0) << run;
//     EXPECT_TRUE(run.ConsoleHas("hello")) << run;
//   }
//
// Runs within one test share the tree, so a later run sees the files an
// earlier one left (config.cfg, logs). A test of a suite without this
// fixture makes a ShippedGame of its own and calls Prepare.
#pragma once

#include "child_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct GameRun {
  // As ProgramResult's: 128 + signal when killed by one, -1 when it overran
  // the time limit.
  int m_nExitCode = -1;
  std::string m_Stdout; // with GameRunOptions::m_bOneOutput, standard error too
  std::string m_Stderr;
  // What this run added to console.log (written with -condebug).
  std::string m_ConsoleLog;
  std::filesystem::path m_ConsoleLogPath; // empty when there is none

  // Standard output, then standard error.
  std::string Output() const { return m_Stdout + m_Stderr; }
  // The console's text wherever it reaches the user: standard output and
  // console.log.
  bool ConsoleHas(const std::string &text) const;
  // The lines of console.log, or of standard output when there is no log.
  std::vector<std::string> ConsoleLines() const;
};

// Prints a run in a failure message: exit code, output and log.
std::ostream &operator<<(std::ostream &out, const GameRun &run);

struct GameRunOptions {
  ChildInput m_Input = ChildInput::DevNull;
  std::string m_InputText;
  // Standard error written into standard output as it comes, the way a
  // terminal shows both: m_Stdout holds both, m_Stderr stays empty.
  bool m_bOneOutput = false;
  // Which of the tree's programs runs: the game, or the dedicated server
  // (kDedicatedServer).
  std::string m_Program = "marrowfen.x86_64";
};

// The run tree copied to a temporary folder of its own, and the game run
// from it. The folder goes when this does.
struct ShippedGame {
  // The switches of every Run: headless, no sound, no dialogs, with the log.
  static const std::vector<std::string> kHeadless;
  // The name of the cfg that Run writes (marrowfen/cfg/blackbox.cfg).
  static constexpr const char *kCfgName = "blackbox";

  ShippedGame() = default;
  ShippedGame(const ShippedGame &) = delete;
  ShippedGame &operator=(const ShippedGame &) = delete;
  ~ShippedGame();

  // Makes the folder and copies the tree into it; empty, or what failed.
  std::string Prepare();

  // Writes the lines as the cfg and runs
  //   marrowfen.x86_64 <headless switches> <switches> +exec blackbox +quit
  GameRun Run(const std::vector<std::string> &cfgLines, const std::vector<std::string> &switches = {});
  // The dedicated-server program beside the game executable.
  static constexpr const char *kDedicatedServer = "marrowfen_ds.x86_64";

  // Runs the executable with exactly these arguments.
  GameRun RunWithArgs(const std::vector<std::string> &args, const GameRunOptions &options = {});
  // One of the tree's programs with exactly these arguments, in the working
  // folder and environment every run gets, for a RunningProgram (several
  // programs at once). Its output files are not set.
  ProgramRun ProgramOf(const std::string &program, const std::vector<std::string> &args) const;

  // A file of the copied tree, by path relative to its root; empty when it
  // does not exist.
  std::string ReadTreeFile(const std::filesystem::path &relative) const;
  void WriteTreeFile(const std::filesystem::path &relative, const std::string &text) const;
  // Puts the fixture server and client libraries in the place of the game's
  // own, which do not hold their game's classes yet.
  void UseFixtureGameLibraries() const;
  // Every file of that name below the folder: the working folder and the
  // tree both.
  std::vector<std::filesystem::path> FindAll(const std::string &fileName) const;

  // Gives this process the runs' runtime folder until this goes, so that a
  // lock it takes or a socket it opens meets the game's.
  void ShareRuntimeFolder();

  std::filesystem::path m_Temp; // holds the tree and the run's outputs; the runs' runtime and home folder
  std::filesystem::path m_Root; // the copied run tree: marrowfen.x86_64, bin/, marrowfen/
  std::filesystem::path m_Cwd;  // the working folder of each run, outside the tree
  // Changes to the environment of every later run, after the fixture's own:
  // "NAME=value" sets a variable, a bare "NAME" removes it.
  std::vector<std::string> m_Env;

private:
  // This process's own runtime folder, put back when this goes if it shared
  // the runs' one.
  bool m_bSharingRuntimeFolder = false;
  std::optional<std::string> m_OwnRuntimeFolder;
};

// A fresh copy of the run tree for each test.
class ShippedGameTest : public ::testing::Test, public ShippedGame {
protected:
  using ShippedGame::Run; // not the test's own
  void SetUp() override {
    const std::string error = Prepare();
    ASSERT_TRUE(error.empty()) << error;
  }
};
