// Starts a program as a child process and waits for it to end. The caller
// gives its arguments, its whole environment, its working folder and its
// standard input: nothing, text through a pipe that then closes, or text
// typed on a pseudo-terminal that the child controls. Standard output and
// error go to files (one file for both keeps them in the order written) and
// are read back. Waiting is on the child's process descriptor, never on a
// timer; a child still running at the time limit is killed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

enum class ChildInput {
  DevNull,  // /dev/null
  Pipe,     // the text, then the end of the input
  Terminal, // the text typed on a terminal, which stays open until the child ends
};

struct ProgramRun {
  std::filesystem::path m_Exe;
  std::vector<std::string> m_Args;
  std::vector<std::string> m_Env; // "NAME=value" each; see EnvironmentWith
  std::filesystem::path m_Cwd;
  ChildInput m_Input = ChildInput::DevNull;
  std::string m_InputText;
  std::filesystem::path m_StdoutFile;
  std::filesystem::path m_StderrFile; // the same path as m_StdoutFile: both streams in one
  int m_nTimeLimitMs = 120000;
};

struct ProgramResult {
  // The exit status; 128 + signal when a signal ended it; -1 when it overran
  // the time limit; 120-123 when the child could not become the program
  // (working folder, exec, standard streams, terminal); -2 when it was not
  // started at all (m_Stderr says why).
  int m_nExitCode = -2;
  std::string m_Stdout;
  std::string m_Stderr; // empty when it went to the stdout file
};

ProgramResult RunProgram(const ProgramRun &run);

// This process's environment with the changes applied in order: "NAME=value"
// sets a variable, a bare "NAME" removes it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string> &changes);

// A whole file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path &path);
