// Runs the shipped program as a user would: the built run tree is copied to a
// fresh temporary folder per test, a cfg is written into its game folder and
// the executable runs headless with that cfg, then quits. A test sees what a
// user sees: standard output and error, console.log, the files left in the
// tree and the exit code.
//
//   TEST_F(ShippedGameTest, Example) {
//     const GameRun run = Run({"echo hello"});
//     EXPECT_EQ(run.m_nExitCode, 0) << run;
//     EXPECT_TRUE(run.ConsoleHas("hello")) << run;
//   }
//
// Runs within one test share the tree, so a later run sees the files an
// earlier one left (config.cfg, logs).
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <iosfwd>
#include <string>
#include <vector>

struct GameRun {
  int m_nExitCode = -1; // 128 + signal when killed by one; -1 when it overran the time limit
  std::string m_Stdout;
  std::string m_Stderr;
  // What this run added to console.log (written with -condebug).
  std::string m_ConsoleLog;
  std::filesystem::path m_ConsoleLogPath; // empty when there is none

  // The console's text wherever it reaches the user: standard output and
  // console.log.
  bool ConsoleHas(const std::string &text) const;
  // The lines of console.log, or of standard output when there is no log.
  std::vector<std::string> ConsoleLines() const;
};

// Prints a run in a failure message: exit code, output and log.
std::ostream &operator<<(std::ostream &out, const GameRun &run);

class ShippedGameTest : public ::testing::Test {
protected:
  // The switches of every run: headless, no sound, no dialogs, with the log.
  static const std::vector<std::string> kHeadless;
  // The name of the cfg that Run writes (marrowfen/cfg/blackbox.cfg).
  static constexpr const char *kCfgName = "blackbox";

  void SetUp() override;
  void TearDown() override;

  // Writes the lines as the cfg and runs
  //   marrowfen.x86_64 <headless switches> <switches> +exec blackbox +quit
  GameRun Run(const std::vector<std::string> &cfgLines, const std::vector<std::string> &switches = {});
  // Runs the executable with exactly these arguments; stdinText is its
  // standard input (empty: nothing to read).
  GameRun RunWithArgs(const std::vector<std::string> &args, const std::string &stdinText = "");

  // A file of the copied tree, by path relative to its root; empty when it
  // does not exist.
  std::string ReadTreeFile(const std::filesystem::path &relative) const;
  void WriteTreeFile(const std::filesystem::path &relative, const std::string &text) const;

  std::filesystem::path m_Temp; // holds the tree, the run's outputs and its working folder
  std::filesystem::path m_Root; // the copied run tree: marrowfen.x86_64, bin/, marrowfen/
  std::filesystem::path m_Cwd;  // the working folder of each run, outside the tree
};

// A file the build generates for the black-box tests (tests/blackbox in the
// build folder).
std::filesystem::path BlackboxBuildFile(const char *pName);
