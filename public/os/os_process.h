// Operating-system boundary for the process: the command-line text and
// message boxes.
//
// The command line travels as one text with Windows-style quoting, as the
// launcher's entry expects. Arguments are separated by blanks; a double
// quote starts or ends a quoted stretch where blanks are kept; backslashes
// are literal except before a double quote, where 2n of them give n and
// the quote keeps its meaning, and 2n+1 give n and a literal quote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os {

// Quotes one argument when it is empty or holds a blank or a quote, so that
// SplitCommandLine gives it back unchanged.
std::string QuoteArgument(const std::string &arg);
// Joins argv with QuoteArgument between single blanks.
std::string JoinCommandLine(int argc, char **argv);
// Splits a command-line text into its arguments. Any bytes are accepted; an
// unterminated quote runs to the end of the text.
std::vector<std::string> SplitCommandLine(const char *text);

// Shows a message box when a display is present; always writes the caption
// and text to stderr so that headless runs keep the message.
void MessageBox(const char *caption, const char *text);

} // namespace os

namespace os {

// The scheduling priority of the whole process (-low, -high).
enum ProcessPriority { PRIORITY_IDLE, PRIORITY_HIGH };
// False when the system refuses (raising priority needs the right to).
bool SetProcessPriority(ProcessPriority priority);

} // namespace os

namespace os {

// The process's processor use, in 100-nanosecond units: the kernel and user
// time spent so far, the system clock now, and that clock's reading when the
// process started. False when the system cannot tell.
struct ProcessTimes {
  uint64_t cpu;
  uint64_t now;
  uint64_t created;
};
bool GetProcessTimes(ProcessTimes &times);

} // namespace os
