// Standard streams through poll(), read() and the C library's stdout. Stdin
// is never switched to non-blocking mode: its file description is shared
// with the shell that started the process.
#include "os/os_stdio.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace os {

StdinStatus ReadStdinNoWait(char *pBuffer, size_t nSize, size_t *pRead) {
  *pRead = 0;
  if (!pBuffer || nSize == 0)
    return STDIN_EMPTY;
  // A background job that reads its terminal is stopped (SIGTTIN).
  if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) != getpgrp())
    return STDIN_EMPTY;

  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  int nReady;
  do {
    nReady = poll(&pfd, 1, 0);
  } while (nReady < 0 && errno == EINTR);
  if (nReady < 0 || (pfd.revents & POLLNVAL))
    return STDIN_ENDED;
  if (nReady == 0)
    return STDIN_EMPTY;

  // Readable, hung up or failed: read() tells which, and does not wait.
  ssize_t nGot;
  do {
    nGot = read(STDIN_FILENO, pBuffer, nSize);
  } while (nGot < 0 && errno == EINTR);
  if (nGot > 0) {
    *pRead = size_t(nGot);
    return STDIN_DATA;
  }
  if (nGot < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    return STDIN_EMPTY;
  return STDIN_ENDED;
}

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void WriteStdout(const char *pText, size_t nLength) {
  if (!pText || nLength == 0)
    return;
  fwrite(pText, 1, nLength, stdout);
  fflush(stdout);
}

} // namespace os
