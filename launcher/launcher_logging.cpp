// CLauncherLoggingListener: shows warnings of the engine's start-up, asserts
// and errors in message boxes.
#include "launcher_logging.h"

#include "basis0/dbg.h"
#include "basis0/logging.h"
#include "basis1/strtools.h"
#include "os/os_process.h"

DEFINE_LOGGING_CHANNEL_NO_TAGS(LOG_EngineInitialization, "EngineInitialization");

namespace {

class CLauncherLoggingListener final : public ILoggingListener {
public:
  void Log(const LoggingContext_t *pContext, const char *pMessage) override {
    switch (pContext->m_Severity) {
    case LS_WARNING:
      if (!Q_strcmp(LoggingSystem_GetChannelName(pContext->m_ChannelID), "EngineInitialization"))
        os::MessageBox("Warning!", pMessage);
      break;
    case LS_ASSERT:
      if (!ShouldUseNewAssertDialog())
        os::MessageBox("Assert!", pMessage);
      break;
    case LS_ERROR:
      os::MessageBox("Error!", pMessage);
      break;
    default:
      break;
    }
  }
};

CLauncherLoggingListener g_LauncherLoggingListener;

} // namespace

void Launcher_RegisterLoggingListener() { LoggingSystem_RegisterLoggingListener(&g_LauncherLoggingListener); }
