#include "os/os_process.h"

#include <cstdio>

namespace os {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
} // namespace

std::string QuoteArgument(const std::string &arg) {
  bool plain = !arg.empty();
  for (char c : arg)
    if (IsBlank(c) || c == '"')
      plain = false;
  if (plain)
    return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Before the closing quote they are doubled too.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string JoinCommandLine(int argc, char **argv) {
  std::string text;
  for (int i = 0; i < argc; ++i) {
    if (i)
      text += ' ';
    text += QuoteArgument(argv[i] ? argv[i] : "");
  }
  return text;
}

std::vector<std::string> SplitCommandLine(const char *text) {
  std::vector<std::string> args;
  if (!text)
    return args;
  const char *p = text;
  for (;;) {
    while (IsBlank(*p))
      ++p;
    if (!*p)
      break;
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
      if (*p == '\\') {
        size_t backslashes = 0;
        while (*p == '\\') {
          ++backslashes;
          ++p;
        }
        if (*p == '"') {
          arg.append(backslashes / 2, '\\');
          if (backslashes % 2) {
            arg += '"';
            ++p;
          }
        } else {
          arg.append(backslashes, '\\');
        }
      } else if (*p == '"') {
        quoted = !quoted;
        ++p;
      } else {
        arg += *p++;
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

void MessageBox(const char *caption, const char *text) {
  // No window system is linked yet: the text goes to stderr.
  fprintf(stderr, "%s: %s\n", caption, text);
}

} // namespace os
