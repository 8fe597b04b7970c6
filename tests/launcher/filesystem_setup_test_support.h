// Shared pieces of the file-system set-up and resource-list tests: the real
// file system, a scratch folder, a command line and a recorder of warnings.
#pragma once

#include "outside/filesystem_test_util.h"

#include "basis0/icommandline.h"
#include "basis0/logging.h"

#include <string>

class CWarningRecorder : public ILoggingListener {
public:
  CWarningRecorder() {
    LoggingSystem_PushLoggingState();
    LoggingSystem_RegisterLoggingListener(this);
  }
  ~CWarningRecorder() { LoggingSystem_PopLoggingState(); }
  void Log(const LoggingContext_t *, const char *pMessage) override { text += pMessage; }
  std::string text;
};

// Sets the process command line for one test and restores it after.
class CScopedCommandLine {
public:
  explicit CScopedCommandLine(const char *pCommandLine) : m_Saved(CommandLine()->GetCmdLine()) {
    CommandLine()->CreateCmdLine(pCommandLine);
  }
  ~CScopedCommandLine() { CommandLine()->CreateCmdLine(m_Saved.c_str()); }

private:
  std::string m_Saved;
};
