// Single-instance lock and copy-data messages between instances.
#include "os/os_instance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace os {
namespace {

int g_LockFd = -1;

// Abstract socket address: a leading zero byte, then the name (no file).
socklen_t CopyDataAddress(const char *windowClass, sockaddr_un &addr) {
  memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  char name[sizeof(addr.sun_path) - 1];
  int n =
      snprintf(name, sizeof(name), "%s.%u", windowClass ? windowClass : "", static_cast<unsigned>(getuid()));
  size_t len =
      n < 0 ? 0 : (static_cast<size_t>(n) < sizeof(name) ? static_cast<size_t>(n) : sizeof(name) - 1);
  memcpy(addr.sun_path + 1, name, len);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len);
}

bool WriteAll(int fd, const void *data, size_t size) {
  const char *p = static_cast<const char *>(data);
  while (size) {
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void *data, size_t size) {
  char *p = static_cast<char *>(data);
  while (size) {
    ssize_t n = recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

} // namespace

std::string SingleInstanceLockPath(const char *runtimeDir, const char *name, unsigned uid) {
  // The runtime folder is the user's alone; /tmp is everyone's, so there the
  // name carries the user.
  if (runtimeDir && runtimeDir[0] == '/')
    return std::string(runtimeDir) + "/" + name;
  return std::string("/tmp/") + name + "." + std::to_string(uid);
}

std::string SingleInstanceLockPath(const char *name) {
  return SingleInstanceLockPath(getenv("XDG_RUNTIME_DIR"), name, static_cast<unsigned>(geteuid()));
}

SingleInstanceLock AcquireSingleInstanceLock(const char *name) {
  if (g_LockFd >= 0)
    return INSTANCE_LOCK_ACQUIRED;
  const std::string path = SingleInstanceLockPath(name);
  // A link planted under the name is not followed, and a pipe does not
  // block the open.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0)
    return INSTANCE_LOCK_UNAVAILABLE;
  // Only a plain file of this user's that no one else can open is a lock to
  // trust: a file another user made first under the name could be held by
  // them to keep the game from starting. (A second link could be one to any
  // file of ours.)
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1 ||
      (st.st_mode & 077) != 0) {
    close(fd);
    return INSTANCE_LOCK_UNAVAILABLE;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool bHeld = errno == EWOULDBLOCK;
    close(fd);
    return bHeld ? INSTANCE_LOCK_HELD : INSTANCE_LOCK_UNAVAILABLE;
  }
  g_LockFd = fd;
  return INSTANCE_LOCK_ACQUIRED;
}

void ReleaseSingleInstanceLock() {
  if (g_LockFd < 0)
    return;
  flock(g_LockFd, LOCK_UN);
  close(g_LockFd);
  g_LockFd = -1;
}

CopyDataResult SendCopyData(const char *windowClass, const void *data, uint32_t size) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return COPYDATA_NO_RECEIVER;
  sockaddr_un addr;
  socklen_t len = CopyDataAddress(windowClass, addr);
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0) {
    close(fd);
    return COPYDATA_NO_RECEIVER;
  }
  unsigned char header[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                             static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
  unsigned char answer = 0;
  bool ok = WriteAll(fd, header, 4) && WriteAll(fd, data, size) && ReadAll(fd, &answer, 1);
  close(fd);
  return ok && answer == 1 ? COPYDATA_ACCEPTED : COPYDATA_DECLINED;
}

CopyDataReceiver::~CopyDataReceiver() { Close(); }

bool CopyDataReceiver::Listen(const char *windowClass) {
  Close();
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  sockaddr_un addr;
  socklen_t len = CopyDataAddress(windowClass, addr);
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  m_Socket = fd;
  return true;
}

bool CopyDataReceiver::ServePending(Handler handler, void *context, int waitMs) {
  if (m_Socket < 0)
    return false;
  pollfd pending = {m_Socket, POLLIN, 0};
  int n;
  do {
    n = poll(&pending, 1, waitMs < 0 ? 0 : waitMs);
  } while (n < 0 && errno == EINTR);
  return n > 0 && Serve(handler, context, kPendingReadTimeoutMs);
}

bool CopyDataReceiver::ServeOne(Handler handler, void *context) {
  return Serve(handler, context, kReadTimeoutMs);
}

bool CopyDataReceiver::Serve(Handler handler, void *context, int readTimeoutMs) {
  if (m_Socket < 0)
    return false;
  int fd;
  do {
    fd = accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return false;
  // The abstract socket has no file permissions: the forwarded text runs as
  // console commands, so only this user's processes may send it.
  ucred peer = {};
  socklen_t peerLen = sizeof(peer);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLen) != 0 || peer.uid != getuid()) {
    close(fd);
    return false;
  }
  // A sender that stalls mid-message must not hold the receiver's thread.
  timeval timeout = {readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
  unsigned char header[4];
  bool ok = ReadAll(fd, header, 4);
  uint32_t size =
      ok ? header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24 : 0;
  ok = ok && size <= kMaxMessage;
  std::vector<char> data;
  if (ok) {
    data.resize(size);
    ok = ReadAll(fd, data.data(), size);
  }
  unsigned char answer = ok && handler(context, data.data(), size) ? 1 : 0;
  WriteAll(fd, &answer, 1);
  close(fd);
  return ok;
}

void CopyDataReceiver::Close() {
  if (m_Socket >= 0)
    close(m_Socket);
  m_Socket = -1;
}

} // namespace os
