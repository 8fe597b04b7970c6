// The logging state stack, delivery to listeners and the response policy.
#include "logging_local.h"

#include "basis0/dbg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class CDefaultLoggingListener final : public ILoggingListener {
public:
  void Log(const LoggingContext_t *pContext, const char *pMessage) override {
    if (pContext->m_Flags & LCF_DO_NOT_ECHO)
      return;
    FILE *out = pContext->m_Severity == LS_MESSAGE ? stdout : stderr;
    fputs(pMessage, out);
    fflush(out);
  }
};

class CDefaultLoggingResponsePolicy final : public ILoggingResponsePolicy {
public:
  LoggingResponse_t OnLog(const LoggingContext_t *pContext) override {
    if (pContext->m_Severity >= LS_ERROR)
      return LR_ABORT;
    if (pContext->m_Severity == LS_ASSERT)
      return LR_DEBUGGER;
    return LR_CONTINUE;
  }
};

struct LoggingState {
  std::vector<ILoggingListener *> listeners;
  ILoggingResponsePolicy *policy = nullptr; // null: the default policy
};

// Listeners are copied out before delivery so that one may unregister
// itself (or push a state) while it runs; beyond this many per state the
// latest registrations are refused.
constexpr int kMaxListeners = 32;
// A listener that logs is delivered to again, nested; this deep and no
// further, so a listener that always logs cannot recurse without end.
constexpr int kMaxNesting = 4;

class CLoggingStates {
public:
  CLoggingStates() { m_stack.push_back({{&m_defaultListener}, nullptr}); }

  LoggingState &Current() { return m_stack.back(); }

  void Push(bool clear) {
    LoggingState next = clear ? LoggingState() : Current();
    m_stack.push_back(std::move(next));
  }
  void Pop() {
    if (m_stack.size() <= 1) {
      AssertMsg(false, "LoggingSystem_PopLoggingState without a matching push");
      return;
    }
    m_stack.pop_back();
  }

  ILoggingResponsePolicy *Policy() { return Current().policy ? Current().policy : &m_defaultPolicy; }
  ILoggingListener *DefaultListener() { return &m_defaultListener; }

private:
  std::vector<LoggingState> m_stack;
  CDefaultLoggingListener m_defaultListener;
  CDefaultLoggingResponsePolicy m_defaultPolicy;
};

CLoggingStates &States() {
  static LoggingSingleton<CLoggingStates> s_states;
  return s_states.value;
}

thread_local int t_nesting = 0;

} // namespace

void LoggingSystem_PushLoggingState(bool bClearState) {
  std::lock_guard lock(LoggingMutex());
  States().Push(bClearState);
}

void LoggingSystem_PopLoggingState() {
  std::lock_guard lock(LoggingMutex());
  States().Pop();
}

void LoggingSystem_ResetCurrentLoggingState() {
  std::lock_guard lock(LoggingMutex());
  States().Current() = LoggingState();
}

void LoggingSystem_RegisterLoggingListener(ILoggingListener *pListener) {
  if (!pListener)
    return;
  std::lock_guard lock(LoggingMutex());
  std::vector<ILoggingListener *> &listeners = States().Current().listeners;
  if (std::find(listeners.begin(), listeners.end(), pListener) != listeners.end())
    return;
  if (int(listeners.size()) >= kMaxListeners) {
    AssertMsg(false, "too many logging listeners in one state");
    return;
  }
  listeners.push_back(pListener);
}

void LoggingSystem_UnregisterLoggingListener(ILoggingListener *pListener) {
  std::lock_guard lock(LoggingMutex());
  std::vector<ILoggingListener *> &listeners = States().Current().listeners;
  listeners.erase(std::remove(listeners.begin(), listeners.end(), pListener), listeners.end());
}

bool LoggingSystem_IsListenerRegistered(ILoggingListener *pListener) {
  std::lock_guard lock(LoggingMutex());
  const std::vector<ILoggingListener *> &listeners = States().Current().listeners;
  return std::find(listeners.begin(), listeners.end(), pListener) != listeners.end();
}

void LoggingSystem_SetLoggingResponsePolicy(ILoggingResponsePolicy *pPolicy) {
  std::lock_guard lock(LoggingMutex());
  States().Current().policy = pPolicy;
}

ILoggingListener *LoggingSystem_GetDefaultListener() { return States().DefaultListener(); }

LoggingResponse_t LoggingSystem_LogDirect(LoggingChannelID_t channelID, LoggingSeverity_t severity,
                                          Color color, const char *pMessage) {
  // A channel id that was never registered (a global read before its
  // module's initialiser ran, say) still gets its text out.
  if (!LoggingSystem_IsValidChannelID(channelID))
    channelID = LOG_GENERAL;
  LoggingContext_t context = LoggingChannelContext(channelID, severity, color);
  bool enabled = LoggingSystem_IsChannelEnabled(channelID, severity);
  LoggingResponse_t response = LR_CONTINUE;
  {
    std::lock_guard lock(LoggingMutex());
    if (enabled && t_nesting < kMaxNesting) {
      ILoggingListener *listeners[kMaxListeners];
      const std::vector<ILoggingListener *> &current = States().Current().listeners;
      int count = int(current.size());
      std::copy(current.begin(), current.end(), listeners);
      ++t_nesting;
      for (int i = 0; i < count; ++i)
        listeners[i]->Log(&context, pMessage ? pMessage : "");
      --t_nesting;
    }
    // A dropped message asks the policy nothing, except an error: its caller
    // cannot go on, so the policy decides even when the text went nowhere.
    if (enabled || severity >= LS_ERROR)
      response = States().Policy()->OnLog(&context);
  }
  if (response == LR_ABORT)
    Plat_ExitProcess(100);
  return response;
}

std::string LoggingFormatV(const char *pFormat, va_list args) {
  char stackBuffer[1024];
  va_list copy;
  va_copy(copy, args);
  int length = vsnprintf(stackBuffer, sizeof(stackBuffer), pFormat, copy);
  va_end(copy);
  if (length < 0)
    return std::string();
  if (size_t(length) < sizeof(stackBuffer))
    return std::string(stackBuffer, size_t(length));
  std::string text(size_t(length), '\0');
  vsnprintf(text.data(), text.size() + 1, pFormat, args);
  return text;
}

LoggingResponse_t LoggingSystem_LogV(LoggingChannelID_t channelID, LoggingSeverity_t severity, Color color,
                                     const char *pFormat, va_list args) {
  // Text nobody will see is not formatted; errors always go through, since
  // the policy ends the process for them even on a channel that is off.
  if (severity < LS_ERROR && !LoggingSystem_IsChannelEnabled(channelID, severity) &&
      LoggingSystem_IsValidChannelID(channelID))
    return LR_CONTINUE;
  std::string text = LoggingFormatV(pFormat, args);
  return LoggingSystem_LogDirect(channelID, severity, color, text.c_str());
}

LoggingResponse_t LoggingSystem_Log(LoggingChannelID_t channelID, LoggingSeverity_t severity,
                                    const char *pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  LoggingResponse_t response =
      LoggingSystem_LogV(channelID, severity, UNSPECIFIED_LOGGING_COLOR, pFormat, args);
  va_end(args);
  return response;
}

LoggingResponse_t LoggingSystem_Log(LoggingChannelID_t channelID, LoggingSeverity_t severity, Color color,
                                    const char *pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  LoggingResponse_t response = LoggingSystem_LogV(channelID, severity, color, pFormat, args);
  va_end(args);
  return response;
}
