// basis0's logging system, shared by every module of the process.
//
// A message goes to a channel with a severity. A channel has a name, tags, a
// minimum severity below which its messages are dropped, flags and a colour;
// channels are registered once (usually while a module loads) and never
// removed. Messages that pass are handed, in registration order, to the
// listeners of the current logging state; the state's response policy then
// says whether to go on, break into a debugger or end the process. States
// form a stack: a subsystem pushes one, registers its listeners and pops it
// when it shuts down. Channel settings are not part of the stack.
//
// Any thread may log. Listeners are called one message at a time, under the
// logging system's lock, on the thread that logged.
#pragma once

#include "basis0/platform.h"
#include "color.h"

using LoggingChannelID_t = int;
constexpr LoggingChannelID_t INVALID_LOGGING_CHANNEL_ID = -1;
constexpr int MAX_LOGGING_CHANNEL_COUNT = 256;
constexpr int MAX_LOGGING_TAGS_PER_CHANNEL = 8;

enum LoggingSeverity_t {
  LS_MESSAGE = 0,
  LS_WARNING = 1,
  LS_ASSERT = 2,
  LS_ERROR = 3,
  LS_HIGHEST_SEVERITY = 4, // as a minimum severity: the channel is off
};

enum LoggingResponse_t { LR_CONTINUE = 0, LR_DEBUGGER = 1, LR_ABORT = 2 };

enum LoggingChannelFlags_t {
  LCF_CONSOLE_ONLY = 0x01, // shown on the console only (file listeners skip it)
  LCF_DO_NOT_ECHO = 0x02,  // never echoed to the console
};

// A channel registered without a colour has this one; listeners choose their
// own colour for it.
constexpr Color UNSPECIFIED_LOGGING_COLOR(0, 0, 0, 0);

// What a listener learns about a message besides its text.
struct LoggingContext_t {
  LoggingChannelID_t m_ChannelID;
  int m_Flags; // LoggingChannelFlags_t bits of the channel
  LoggingSeverity_t m_Severity;
  Color m_Color; // the message's colour, else the channel's
};

class ILoggingListener {
public:
  virtual void Log(const LoggingContext_t *pContext, const char *pMessage) = 0;

protected:
  ~ILoggingListener() = default;
};

class ILoggingResponsePolicy {
public:
  virtual LoggingResponse_t OnLog(const LoggingContext_t *pContext) = 0;

protected:
  ~ILoggingResponsePolicy() = default;
};

// Called while a channel registers; adds its tags.
using RegisterTagsFunc = void (*)();

// Channels basis0 registers before anything else, in this order:
//   "General"           Msg, Warning, Error
//   "Assert"            failed assertions
//   "Console"           tag "Console": ConMsg, ConColorMsg
//   "Developer"         tag "Developer": DevMsg, DevWarning
//   "DeveloperConsole"  tags "Developer", "Console": ConDMsg
//   "DeveloperVerbose"  tag "DeveloperVerbose": DevMsg and DevWarning at level 2 and above
constexpr LoggingChannelID_t LOG_GENERAL = 0;
constexpr LoggingChannelID_t LOG_ASSERT = 1;
constexpr LoggingChannelID_t LOG_CONSOLE = 2;
constexpr LoggingChannelID_t LOG_DEVELOPER = 3;
constexpr LoggingChannelID_t LOG_DEVELOPER_CONSOLE = 4;
constexpr LoggingChannelID_t LOG_DEVELOPER_VERBOSE = 5;

// Registers a channel and returns its id. A name registered before (letters
// compared without regard to case) returns the existing channel unchanged.
// INVALID_LOGGING_CHANNEL_ID when all MAX_LOGGING_CHANNEL_COUNT are taken.
BASIS0_API LoggingChannelID_t LoggingSystem_RegisterLoggingChannel(
    const char *pName, RegisterTagsFunc registerTags, int flags = 0,
    LoggingSeverity_t minimumSeverity = LS_MESSAGE, Color color = UNSPECIFIED_LOGGING_COLOR);
// Only inside a tag callback: tags the channel being registered.
BASIS0_API void LoggingSystem_AddTagToCurrentChannel(const char *pTagName);

// Channel lookup. Ids run from 0 to the count less one, in registration order.
BASIS0_API LoggingChannelID_t LoggingSystem_FindChannel(const char *pName);
BASIS0_API int LoggingSystem_GetChannelCount();
BASIS0_API LoggingChannelID_t LoggingSystem_GetFirstChannelID();
// The next id, or INVALID_LOGGING_CHANNEL_ID after the last.
BASIS0_API LoggingChannelID_t LoggingSystem_GetNextChannelID(LoggingChannelID_t channelID);
BASIS0_API bool LoggingSystem_IsValidChannelID(LoggingChannelID_t channelID);
// Null for an invalid id.
BASIS0_API const char *LoggingSystem_GetChannelName(LoggingChannelID_t channelID);
BASIS0_API int LoggingSystem_GetChannelTagCount(LoggingChannelID_t channelID);
BASIS0_API const char *LoggingSystem_GetChannelTag(LoggingChannelID_t channelID, int index);
// Tags compare without regard to case.
BASIS0_API bool LoggingSystem_HasTag(LoggingChannelID_t channelID, const char *pTag);

// Channel settings. Setters ignore an invalid id; getters then give the
// "off" level, no flags and the unspecified colour.
BASIS0_API bool LoggingSystem_IsChannelEnabled(LoggingChannelID_t channelID, LoggingSeverity_t severity);
BASIS0_API void LoggingSystem_SetChannelSpewLevel(LoggingChannelID_t channelID,
                                                  LoggingSeverity_t minimumSeverity);
BASIS0_API void LoggingSystem_SetChannelSpewLevelByName(const char *pName, LoggingSeverity_t minimumSeverity);
BASIS0_API void LoggingSystem_SetChannelSpewLevelByTag(const char *pTag, LoggingSeverity_t minimumSeverity);
BASIS0_API LoggingSeverity_t LoggingSystem_GetChannelSpewLevel(LoggingChannelID_t channelID);
BASIS0_API void LoggingSystem_SetChannelColor(LoggingChannelID_t channelID, Color color);
BASIS0_API Color LoggingSystem_GetChannelColor(LoggingChannelID_t channelID);
BASIS0_API void LoggingSystem_SetChannelFlags(LoggingChannelID_t channelID, int flags);
BASIS0_API int LoggingSystem_GetChannelFlags(LoggingChannelID_t channelID);

// The logging state stack. A push starts an empty state (no listeners, the
// default policy) or, without bClearState, a copy of the current one. A pop
// with only the first state left is refused (and asserts).
BASIS0_API void LoggingSystem_PushLoggingState(bool bClearState = true);
BASIS0_API void LoggingSystem_PopLoggingState();
// Empties the current state: no listeners, the default policy.
BASIS0_API void LoggingSystem_ResetCurrentLoggingState();
// Adds a listener to the current state (once; a second registration is
// ignored). Listeners are not owned and must outlive their registration.
BASIS0_API void LoggingSystem_RegisterLoggingListener(ILoggingListener *pListener);
BASIS0_API void LoggingSystem_UnregisterLoggingListener(ILoggingListener *pListener);
BASIS0_API bool LoggingSystem_IsListenerRegistered(ILoggingListener *pListener);
// Null restores the default policy: errors end the process, asserts ask for
// the debugger, everything else goes on.
BASIS0_API void LoggingSystem_SetLoggingResponsePolicy(ILoggingResponsePolicy *pPolicy);
// basis0's own listener, registered in the first state: messages to
// standard output, warnings and worse to standard error; channels flagged
// LCF_DO_NOT_ECHO are skipped.
BASIS0_API ILoggingListener *LoggingSystem_GetDefaultListener();

// Logs a message. Messages below the channel's minimum severity reach no
// listener. The policy's answer is returned, except that LR_ABORT ends the
// process with exit code 100 here; an error does so even on a channel that
// is off. LR_DEBUGGER is left to the caller, so that a break lands at the
// place that logged.
BASIS0_API LoggingResponse_t LoggingSystem_Log(LoggingChannelID_t channelID, LoggingSeverity_t severity,
                                               const char *pFormat, ...)
    __attribute__((format(printf, 3, 4)));
BASIS0_API LoggingResponse_t LoggingSystem_Log(LoggingChannelID_t channelID, LoggingSeverity_t severity,
                                               Color color, const char *pFormat, ...)
    __attribute__((format(printf, 4, 5)));
// The same with finished text (no formatting).
BASIS0_API LoggingResponse_t LoggingSystem_LogDirect(LoggingChannelID_t channelID, LoggingSeverity_t severity,
                                                     Color color, const char *pMessage);

// Channel definitions at file scope. The id is a global of the module.
#define DECLARE_LOGGING_CHANNEL(Channel) extern LoggingChannelID_t Channel
#define DEFINE_LOGGING_CHANNEL_NO_TAGS(Channel, ChannelName, ...)                                            \
  LoggingChannelID_t Channel = LoggingSystem_RegisterLoggingChannel(ChannelName, nullptr, ##__VA_ARGS__)
#define BEGIN_DEFINE_LOGGING_CHANNEL(Channel, ChannelName, ...)                                              \
  static void Register_##Channel##_Tags();                                                                   \
  LoggingChannelID_t Channel =                                                                               \
      LoggingSystem_RegisterLoggingChannel(ChannelName, Register_##Channel##_Tags, ##__VA_ARGS__);           \
  static void Register_##Channel##_Tags() {
#define ADD_LOGGING_CHANNEL_TAG(Tag) LoggingSystem_AddTagToCurrentChannel(Tag)
#define END_DEFINE_LOGGING_CHANNEL() }

// Logging calls that skip formatting when the channel would drop the text.
#define Log_Msg(Channel, ...)                                                                                \
  do {                                                                                                       \
    if (LoggingSystem_IsChannelEnabled(Channel, LS_MESSAGE))                                                 \
      LoggingSystem_Log(Channel, LS_MESSAGE, __VA_ARGS__);                                                   \
  } while (0)
#define Log_Warning(Channel, ...)                                                                            \
  do {                                                                                                       \
    if (LoggingSystem_IsChannelEnabled(Channel, LS_WARNING))                                                 \
      LoggingSystem_Log(Channel, LS_WARNING, __VA_ARGS__);                                                   \
  } while (0)
#define Log_Assert(Channel, ...)                                                                             \
  do {                                                                                                       \
    if (LoggingSystem_IsChannelEnabled(Channel, LS_ASSERT) &&                                                \
        LoggingSystem_Log(Channel, LS_ASSERT, __VA_ARGS__) == LR_DEBUGGER)                                   \
      Plat_DebugBreak();                                                                                     \
  } while (0)
// Errors are always logged: the policy ends the process.
#define Log_Error(Channel, ...) LoggingSystem_Log(Channel, LS_ERROR, __VA_ARGS__)
