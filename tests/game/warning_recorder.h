// Records what the game libraries' code prints while a test runs.
#pragma once

#include "basis0/logging.h"

#include <string>

class CGameWarningRecorder : public ILoggingListener {
public:
  CGameWarningRecorder() {
    LoggingSystem_PushLoggingState();
    LoggingSystem_RegisterLoggingListener(this);
  }
  ~CGameWarningRecorder() { LoggingSystem_PopLoggingState(); }
  void Log(const LoggingContext_t *, const char *pMessage) override { text += pMessage; }
  std::string text;
};
