// The single-instance lock: where its file lives, and that nothing another
// user can plant under the name keeps the game from starting or is used as
// our lock.
#include "os/os_instance.h"

#include "outside/filesystem_test_util.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets or clears XDG_RUNTIME_DIR for one test and puts it back after.
class ScopedRuntimeDir {
public:
  explicit ScopedRuntimeDir(const char *value) {
    if (const char *old = getenv("XDG_RUNTIME_DIR"))
      m_Saved = old, m_bWasSet = true;
    value ? setenv("XDG_RUNTIME_DIR", value, 1) : unsetenv("XDG_RUNTIME_DIR");
  }
  ~ScopedRuntimeDir() {
    m_bWasSet ? setenv("XDG_RUNTIME_DIR", m_Saved.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
    os::ReleaseSingleInstanceLock();
  }

private:
  std::string m_Saved;
  bool m_bWasSet = false;
};

TEST(SingleInstanceLockTest, FileIsTheUsersOwn) {
  struct Case {
    const char *runtimeDir;
    unsigned uid;
    const char *expected;
  } cases[] = {
      {"/run/user/1000", 1000, "/run/user/1000/gv2_singleton_mutex"},
      {"/run/user/1000", 0, "/run/user/1000/gv2_singleton_mutex"},
      // No runtime folder: the shared /tmp, one name per user.
      {nullptr, 1000, "/tmp/gv2_singleton_mutex.1000"},
      {nullptr, 1001, "/tmp/gv2_singleton_mutex.1001"},
      {"", 0, "/tmp/gv2_singleton_mutex.0"},
      // A relative folder would depend on the working folder.
      {"run/user", 1000, "/tmp/gv2_singleton_mutex.1000"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(os::SingleInstanceLockPath(c.runtimeDir, "gv2_singleton_mutex", c.uid), c.expected)
        << (c.runtimeDir ? c.runtimeDir : "(unset)") << " " << c.uid;
}

TEST(SingleInstanceLockTest, OnlyAPrivateFileOfOursIsUsed) {
  const bool bRoot = geteuid() == 0;
  struct Case {
    const char *what;
    void (*plant)(const std::string &path, const ScratchFolder &dir);
    os::SingleInstanceLock expected;
  } cases[] = {
      {"nothing", [](const std::string &, const ScratchFolder &) {}, os::INSTANCE_LOCK_ACQUIRED},
      {"our earlier file",
       [](const std::string &p, const ScratchFolder &) { close(open(p.c_str(), O_CREAT | O_WRONLY, 0600)); },
       os::INSTANCE_LOCK_ACQUIRED},
      {"a link to another file",
       [](const std::string &p, const ScratchFolder &d) {
         d.Write("target", "keep");
         ASSERT_EQ(symlink((d / "target").c_str(), p.c_str()), 0);
       },
       os::INSTANCE_LOCK_UNAVAILABLE},
      {"a second name of another file",
       [](const std::string &p, const ScratchFolder &d) {
         d.Write("target", "keep");
         ASSERT_EQ(link((d / "target").c_str(), p.c_str()), 0);
       },
       os::INSTANCE_LOCK_UNAVAILABLE},
      {"a file others may open",
       [](const std::string &p, const ScratchFolder &) {
         close(open(p.c_str(), O_CREAT | O_WRONLY, 0600));
         chmod(p.c_str(), 0666);
       },
       os::INSTANCE_LOCK_UNAVAILABLE},
      {"a pipe", [](const std::string &p, const ScratchFolder &) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       os::INSTANCE_LOCK_UNAVAILABLE},
      {"another user's file",
       [](const std::string &p, const ScratchFolder &) {
         close(open(p.c_str(), O_CREAT | O_WRONLY, 0600));
         ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
       },
       os::INSTANCE_LOCK_UNAVAILABLE},
  };
  for (const Case &c : cases) {
    if (!bRoot && std::string(c.what) == "another user's file")
      continue; // only root can give a file away
    ScratchFolder dir;
    ScopedRuntimeDir runtime(dir.Path().c_str());
    const std::string path = dir / "lock";
    c.plant(path, dir);
    EXPECT_EQ(os::AcquireSingleInstanceLock("lock"), c.expected) << c.what;
    os::ReleaseSingleInstanceLock();
    if (fs::exists(dir / "target")) {
      EXPECT_EQ(dir.Read("target"), "keep") << c.what;
    }
  }
}

TEST(SingleInstanceLockTest, HolderIsReportedAndTheLockFreedOnRelease) {
  ScratchFolder dir;
  ScopedRuntimeDir runtime(dir.Path().c_str());
  ASSERT_EQ(os::AcquireSingleInstanceLock("lock"), os::INSTANCE_LOCK_ACQUIRED);
  struct stat st;
  ASSERT_EQ(stat((dir / "lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  os::ReleaseSingleInstanceLock();

  // Another open file holding the lock stands for another instance.
  const int holder = open((dir / "lock").c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(os::AcquireSingleInstanceLock("lock"), os::INSTANCE_LOCK_HELD);
  close(holder);
  EXPECT_EQ(os::AcquireSingleInstanceLock("lock"), os::INSTANCE_LOCK_ACQUIRED);
}

// Without a runtime folder, a game held by another user does not stop ours.
TEST(SingleInstanceLockTest, AnotherUsersGameDoesNotBlockOurs) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to run a second user";
  ScopedRuntimeDir runtime(nullptr);
  const std::string name = "quarn_lock_test_" + std::to_string(getpid());
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    char c = setgid(65534) == 0 && setuid(65534) == 0 &&
             os::AcquireSingleInstanceLock(name.c_str()) == os::INSTANCE_LOCK_ACQUIRED;
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    unlink(os::SingleInstanceLockPath(name.c_str()).c_str());
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(os::AcquireSingleInstanceLock(name.c_str()), os::INSTANCE_LOCK_ACQUIRED);
  os::ReleaseSingleInstanceLock();
  (void)!write(done[1], &c, 1);
  waitpid(child, nullptr, 0);
  const std::string ours = os::SingleInstanceLockPath(name.c_str());
  EXPECT_EQ(ours, "/tmp/" + name + ".0");
  unlink(ours.c_str());
  for (int fd : {ready[0], ready[1], done[0], done[1]})
    close(fd);
}

} // namespace
