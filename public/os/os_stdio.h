// Operating-system boundary for the process's standard streams, as a text
// console uses them. Reading never waits; writing goes through the C
// library's standard output, so that it keeps its order with every other
// print of the process.
#pragma once

#include <cstddef>

namespace os {

// What a read of standard input found.
enum StdinStatus {
  STDIN_DATA,  // bytes were read
  STDIN_EMPTY, // nothing is waiting now (or the terminal belongs to another job)
  STDIN_ENDED, // end of input: closed pipe, end of file, /dev/null, no stdin at all
};

// Reads at most nSize bytes that standard input holds now, without waiting;
// *pRead is the number of bytes read. A terminal is read only while this
// process's group owns it: a job sent to the background is not stopped by a
// read, it simply sees no input.
StdinStatus ReadStdinNoWait(char *pBuffer, size_t nSize, size_t *pRead);

bool StdinIsTerminal();
bool StdoutIsTerminal();

// Writes the bytes to standard output and flushes them.
void WriteStdout(const char *pText, size_t nLength);

} // namespace os
