// Operating-system boundary for the process: the command-line text and
// message boxes.
#pragma once

#include <string>

namespace os {

// Joins argv into one command-line text with Windows-style quoting: an
// argument with blanks or quotes is quoted, inner quotes are escaped.
std::string JoinCommandLine(int argc, char **argv);

// Shows a message box when a display is present; always writes the caption
// and text to stderr so that headless runs keep the message.
void MessageBox(const char *caption, const char *text);

} // namespace os
