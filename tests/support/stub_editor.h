// A stand-in for the level editor (Plotwright) on the other end of the
// editor link: it listens under the editor's shell window class, records
// every command text it receives and accepts or rejects each by a rule.
// The game and the stub must share the runtime folder ($XDG_RUNTIME_DIR),
// which names the socket; a test gives each process a folder of its own so
// that parallel tests do not meet.
#pragma once

#include "os/os_instance.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// A fresh runtime folder for this process while it lives, so that the
// editor's socket name is this test's own; the old one is put back after.
class ScopedRuntimeFolder {
public:
  ScopedRuntimeFolder() {
    char folder[] = "/tmp/editorlink_XXXXXX";
    if (mkdtemp(folder))
      m_Folder = folder;
    const char *pOld = getenv("XDG_RUNTIME_DIR");
    m_bHadOld = pOld != nullptr;
    m_Old = pOld ? pOld : "";
    setenv("XDG_RUNTIME_DIR", m_Folder.c_str(), 1);
  }
  ~ScopedRuntimeFolder() {
    if (m_bHadOld)
      setenv("XDG_RUNTIME_DIR", m_Old.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    rmdir(m_Folder.c_str());
  }
  ScopedRuntimeFolder(const ScopedRuntimeFolder &) = delete;
  ScopedRuntimeFolder &operator=(const ScopedRuntimeFolder &) = delete;
  bool Made() const { return !m_Folder.empty(); }

private:
  std::string m_Folder, m_Old;
  bool m_bHadOld = false;
};

class StubEditor {
public:
  using Rule = std::function<bool(const std::string &command)>;

  explicit StubEditor(Rule accept = [](const std::string &) { return true; }) : m_Accept(std::move(accept)) {}
  ~StubEditor() { Stop(); }
  StubEditor(const StubEditor &) = delete;
  StubEditor &operator=(const StubEditor &) = delete;

  // Starts serving on a thread of its own; false when the name is taken.
  bool Start(const char *windowClass = "Plotwright_ShellMessageWnd") {
    if (!m_Receiver.Listen(windowClass))
      return false;
    m_Thread = std::thread([this] {
      while (!m_bStop)
        m_Receiver.ServePending(&StubEditor::Handle, this, 20);
    });
    return true;
  }
  void Stop() {
    m_bStop = true;
    if (m_Thread.joinable())
      m_Thread.join();
    m_Receiver.Close();
  }
  std::vector<std::string> Commands() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Commands;
  }

private:
  static bool Handle(void *context, const void *data, uint32_t size) {
    auto *pSelf = static_cast<StubEditor *>(context);
    std::string text(static_cast<const char *>(data), size);
    if (!text.empty() && text.back() == '\0')
      text.pop_back();
    {
      std::lock_guard<std::mutex> lock(pSelf->m_Mutex);
      pSelf->m_Commands.push_back(text);
    }
    return pSelf->m_Accept(text);
  }

  Rule m_Accept;
  os::CopyDataReceiver m_Receiver;
  std::thread m_Thread;
  std::atomic<bool> m_bStop{false};
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Commands;
};
