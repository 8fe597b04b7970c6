#include "os/os_process.h"

#include <cstdio>

namespace os {

std::string JoinCommandLine(int argc, char **argv) {
  std::string text;
  for (int i = 0; i < argc; ++i) {
    if (i)
      text += ' ';
    std::string arg = argv[i];
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
      text += arg;
      continue;
    }
    text += '"';
    for (char c : arg) {
      if (c == '"')
        text += '\\';
      text += c;
    }
    text += '"';
  }
  return text;
}

void MessageBox(const char *caption, const char *text) {
  // No window system is linked yet: the text goes to stderr.
  fprintf(stderr, "%s: %s\n", caption, text);
}

} // namespace os
