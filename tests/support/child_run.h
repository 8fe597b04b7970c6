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

// A program started and left running while the test goes on, for tests of
// programs that talk to each other: its input is a pipe the test writes to
// as it goes (Send), and both output streams go into one pipe that the test
// reads while it waits for a text to appear. The waits are on the pipe and
// on the process descriptor, never on a timer; each has its own time limit.
// ProgramRun's m_Input, m_InputText, output files and m_nTimeLimitMs are not
// used. A child still running when this goes is killed.
class RunningProgram {
public:
  explicit RunningProgram(const ProgramRun &run);
  ~RunningProgram();
  RunningProgram(const RunningProgram &) = delete;
  RunningProgram &operator=(const RunningProgram &) = delete;

  // Empty when the child started; otherwise what failed.
  const std::string &StartError() const { return m_StartError; }
  // Writes the text to the child's input; false when it could not.
  bool Send(const std::string &text);
  // Reads the output until it holds the text at or after the offset (an
  // earlier Output().size() marks where to look from); false when the
  // output ended or the time limit passed first.
  bool WaitForOutput(const std::string &text, int timeLimitMs, size_t nFrom = 0);
  // Closes the input, reads the output to its end and waits for the child:
  // its exit code as ProgramResult's (-1 when it overran the limit and was
  // killed). Later calls answer the same code.
  int Finish(int timeLimitMs);
  // Standard output and error as read so far.
  const std::string &Output() const { return m_Output; }

private:
  // Reads what the output holds, waiting at most timeLimitMs for some;
  // false at its end or when nothing came in time.
  bool ReadSome(int timeLimitMs);

  int m_nPid = -1;
  int m_nInput = -1;
  int m_nOutput = -1;
  int m_nExitCode = -2;
  std::string m_Output;
  std::string m_StartError;
};

// This process's environment with the changes applied in order: "NAME=value"
// sets a variable, a bare "NAME" removes it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string> &changes);

// A whole file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path &path);
