// Operating-system boundary for running instances of the game: the
// single-instance lock and the copy-data message that hands a command text
// to a running instance.
//
// The lock is a flock on a file of the given name in $XDG_RUNTIME_DIR, the
// user's own folder; without one, on "/tmp/<name>.<uid>", so that one user's
// game never stops another's. The kernel drops the lock when its holder
// ends, however it ends.
//
// A copy-data message goes over an abstract UNIX stream socket named
// "<window class>.<uid>", so only the same user's instances meet. The sender
// writes a 4-byte little-endian length and that many bytes; the receiver
// answers one byte, 1 (accepted) or 0 (declined).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

enum SingleInstanceLock {
  INSTANCE_LOCK_HELD = 0,     // another process of this user holds it
  INSTANCE_LOCK_ACQUIRED = 1, // this process holds it now
  // No lock can be trusted: the file cannot be made, or the name is taken by
  // something that is not this user's own private file (another user could
  // hold that one to keep the game from starting).
  INSTANCE_LOCK_UNAVAILABLE = 2,
};

// Takes the named lock without waiting. Held until ReleaseSingleInstanceLock
// or the end of the process.
SingleInstanceLock AcquireSingleInstanceLock(const char *name);
void ReleaseSingleInstanceLock();

// The lock file for a name: "<runtimeDir>/<name>" when runtimeDir is an
// absolute folder, else "/tmp/<name>.<uid>". SingleInstanceLockPath(name)
// applies it to $XDG_RUNTIME_DIR and this process's user.
std::string SingleInstanceLockPath(const char *runtimeDir, const char *name, unsigned uid);
std::string SingleInstanceLockPath(const char *name);

enum CopyDataResult {
  COPYDATA_NO_RECEIVER = -1, // no instance listens under that class
  COPYDATA_DECLINED = 0,
  COPYDATA_ACCEPTED = 1,
};
// Sends the bytes to the instance listening under the window class; waits for
// its answer.
CopyDataResult SendCopyData(const char *windowClass, const void *data, uint32_t size);

// The receiving side, owned by the instance's main window.
class CopyDataReceiver {
public:
  // Called with each message; the answer is sent back to the sender.
  using Handler = bool (*)(void *context, const void *data, uint32_t size);

  CopyDataReceiver() = default;
  ~CopyDataReceiver();
  CopyDataReceiver(const CopyDataReceiver &) = delete;
  CopyDataReceiver &operator=(const CopyDataReceiver &) = delete;

  // Starts listening under the window class; false when the name is taken.
  bool Listen(const char *windowClass);
  // Waits for one sender, hands its message to the handler and answers.
  // False when no message could be read (the sender is answered 0). Only
  // senders running as this user are served.
  bool ServeOne(Handler handler, void *context);
  // ServeOne for a sender already waiting, or one that comes within waitMs;
  // false at once when none does. The main loop polls with 0.
  bool ServePending(Handler handler, void *context, int waitMs);
  void Close();

  // Messages longer than this are refused.
  static constexpr uint32_t kMaxMessage = 1u << 20;
  // A sender's message must arrive within this, once connected; the main
  // loop's poll allows less so a stalled sender cannot hold a frame.
  static constexpr int kReadTimeoutMs = 2000;
  static constexpr int kPendingReadTimeoutMs = 100;

private:
  bool Serve(Handler handler, void *context, int readTimeoutMs);

  int m_Socket = -1;
};

} // namespace os
