// The channel table: at most MAX_LOGGING_CHANNEL_COUNT channels, appended
// under the logging lock and never removed. A channel is complete before the
// count that makes it visible grows, so readers need no lock.
#include "logging_local.h"

#include "basis0/dbg.h"

#include <atomic>
#include <initializer_list>
#include <string>
#include <strings.h>

namespace {

struct LoggingChannel {
  std::string name;
  std::string tags[MAX_LOGGING_TAGS_PER_CHANNEL];
  int tagCount = 0;
  std::atomic<int> minimumSeverity{LS_MESSAGE};
  std::atomic<int> flags{0};
  std::atomic<uint32> color{0};
};

class CLoggingChannels {
public:
  // basis0's own channels, at the ids logging.h gives them. Built without
  // Register, which would reach this table before it exists.
  CLoggingChannels() {
    AddBuiltIn(LOG_GENERAL, "General", LS_MESSAGE, {});
    AddBuiltIn(LOG_ASSERT, "Assert", LS_MESSAGE, {});
    AddBuiltIn(LOG_CONSOLE, "Console", LS_MESSAGE, {"Console"});
    // Developer output stays off until the developer level turns it on.
    AddBuiltIn(LOG_DEVELOPER, "Developer", LS_ERROR, {"Developer"});
    AddBuiltIn(LOG_DEVELOPER_CONSOLE, "DeveloperConsole", LS_ERROR, {"Developer", "Console"});
    AddBuiltIn(LOG_DEVELOPER_VERBOSE, "DeveloperVerbose", LS_ERROR, {"DeveloperVerbose"});
  }

  LoggingChannelID_t Register(const char *name, RegisterTagsFunc registerTags, int flags,
                              LoggingSeverity_t minimumSeverity, Color color = UNSPECIFIED_LOGGING_COLOR) {
    if (!name)
      return INVALID_LOGGING_CHANNEL_ID;
    std::lock_guard lock(LoggingMutex());
    LoggingChannelID_t existing = Find(name);
    if (existing != INVALID_LOGGING_CHANNEL_ID)
      return existing;
    int id = m_count.load(std::memory_order_relaxed);
    if (id >= MAX_LOGGING_CHANNEL_COUNT) {
      Warning("Too many logging channels: \"%s\" is not registered.\n", name);
      return INVALID_LOGGING_CHANNEL_ID;
    }
    LoggingChannel &channel = m_channels[id];
    channel.name = name;
    channel.minimumSeverity.store(minimumSeverity);
    channel.flags.store(flags);
    channel.color.store(color.GetRawColor());
    if (registerTags) {
      m_registering = id;
      registerTags();
      m_registering = INVALID_LOGGING_CHANNEL_ID;
    }
    m_count.store(id + 1, std::memory_order_release);
    return id;
  }

  void AddTag(const char *tag) {
    std::lock_guard lock(LoggingMutex());
    if (m_registering == INVALID_LOGGING_CHANNEL_ID || !tag) {
      AssertMsg(false, "LoggingSystem_AddTagToCurrentChannel outside a channel's tag callback");
      return;
    }
    LoggingChannel &channel = m_channels[m_registering];
    if (channel.tagCount >= MAX_LOGGING_TAGS_PER_CHANNEL) {
      AssertMsg(false, "too many tags on logging channel %s", channel.name.c_str());
      return;
    }
    channel.tags[channel.tagCount++] = tag;
  }

  LoggingChannelID_t Find(const char *name) const {
    if (!name)
      return INVALID_LOGGING_CHANNEL_ID;
    int count = Count();
    for (int i = 0; i < count; ++i)
      if (strcasecmp(m_channels[i].name.c_str(), name) == 0)
        return i;
    return INVALID_LOGGING_CHANNEL_ID;
  }

  int Count() const { return m_count.load(std::memory_order_acquire); }
  bool IsValid(LoggingChannelID_t id) const { return id >= 0 && id < Count(); }
  LoggingChannel *Get(LoggingChannelID_t id) { return IsValid(id) ? &m_channels[id] : nullptr; }

  bool HasTag(LoggingChannelID_t id, const char *tag) {
    LoggingChannel *channel = Get(id);
    if (!channel || !tag)
      return false;
    for (int i = 0; i < channel->tagCount; ++i)
      if (strcasecmp(channel->tags[i].c_str(), tag) == 0)
        return true;
    return false;
  }

private:
  void AddBuiltIn(LoggingChannelID_t id, const char *name, LoggingSeverity_t minimumSeverity,
                  std::initializer_list<const char *> tags) {
    LoggingChannel &channel = m_channels[id];
    channel.name = name;
    channel.minimumSeverity.store(minimumSeverity);
    for (const char *tag : tags)
      channel.tags[channel.tagCount++] = tag;
    m_count.store(id + 1);
  }

  LoggingChannel m_channels[MAX_LOGGING_CHANNEL_COUNT];
  std::atomic<int> m_count{0};
  LoggingChannelID_t m_registering = INVALID_LOGGING_CHANNEL_ID;
};

CLoggingChannels &Channels() {
  static LoggingSingleton<CLoggingChannels> s_channels;
  return s_channels.value;
}

} // namespace

std::recursive_mutex &LoggingMutex() {
  static LoggingSingleton<std::recursive_mutex> s_mutex;
  return s_mutex.value;
}

LoggingContext_t LoggingChannelContext(LoggingChannelID_t channelID, LoggingSeverity_t severity,
                                       Color color) {
  LoggingChannel *channel = Channels().Get(channelID);
  Assert(channel);
  LoggingContext_t context;
  context.m_ChannelID = channelID;
  context.m_Flags = channel->flags.load();
  context.m_Severity = severity;
  context.m_Color = color;
  if (color == UNSPECIFIED_LOGGING_COLOR)
    context.m_Color.SetRawColor(channel->color.load());
  return context;
}

LoggingChannelID_t LoggingSystem_RegisterLoggingChannel(const char *pName, RegisterTagsFunc registerTags,
                                                        int flags, LoggingSeverity_t minimumSeverity,
                                                        Color color) {
  return Channels().Register(pName, registerTags, flags, minimumSeverity, color);
}

void LoggingSystem_AddTagToCurrentChannel(const char *pTagName) { Channels().AddTag(pTagName); }

LoggingChannelID_t LoggingSystem_FindChannel(const char *pName) { return Channels().Find(pName); }
int LoggingSystem_GetChannelCount() { return Channels().Count(); }
LoggingChannelID_t LoggingSystem_GetFirstChannelID() {
  return Channels().Count() > 0 ? 0 : INVALID_LOGGING_CHANNEL_ID;
}
LoggingChannelID_t LoggingSystem_GetNextChannelID(LoggingChannelID_t channelID) {
  return Channels().IsValid(channelID + 1) ? channelID + 1 : INVALID_LOGGING_CHANNEL_ID;
}
bool LoggingSystem_IsValidChannelID(LoggingChannelID_t channelID) { return Channels().IsValid(channelID); }

const char *LoggingSystem_GetChannelName(LoggingChannelID_t channelID) {
  LoggingChannel *channel = Channels().Get(channelID);
  return channel ? channel->name.c_str() : nullptr;
}

int LoggingSystem_GetChannelTagCount(LoggingChannelID_t channelID) {
  LoggingChannel *channel = Channels().Get(channelID);
  return channel ? channel->tagCount : 0;
}

const char *LoggingSystem_GetChannelTag(LoggingChannelID_t channelID, int index) {
  LoggingChannel *channel = Channels().Get(channelID);
  if (!channel || index < 0 || index >= channel->tagCount)
    return nullptr;
  return channel->tags[index].c_str();
}

bool LoggingSystem_HasTag(LoggingChannelID_t channelID, const char *pTag) {
  return Channels().HasTag(channelID, pTag);
}

bool LoggingSystem_IsChannelEnabled(LoggingChannelID_t channelID, LoggingSeverity_t severity) {
  LoggingChannel *channel = Channels().Get(channelID);
  return channel && severity >= channel->minimumSeverity.load(std::memory_order_relaxed);
}

void LoggingSystem_SetChannelSpewLevel(LoggingChannelID_t channelID, LoggingSeverity_t minimumSeverity) {
  if (LoggingChannel *channel = Channels().Get(channelID))
    channel->minimumSeverity.store(minimumSeverity);
}

void LoggingSystem_SetChannelSpewLevelByName(const char *pName, LoggingSeverity_t minimumSeverity) {
  LoggingSystem_SetChannelSpewLevel(Channels().Find(pName), minimumSeverity);
}

void LoggingSystem_SetChannelSpewLevelByTag(const char *pTag, LoggingSeverity_t minimumSeverity) {
  int count = Channels().Count();
  for (int i = 0; i < count; ++i)
    if (Channels().HasTag(i, pTag))
      LoggingSystem_SetChannelSpewLevel(i, minimumSeverity);
}

LoggingSeverity_t LoggingSystem_GetChannelSpewLevel(LoggingChannelID_t channelID) {
  LoggingChannel *channel = Channels().Get(channelID);
  return channel ? LoggingSeverity_t(channel->minimumSeverity.load()) : LS_HIGHEST_SEVERITY;
}

void LoggingSystem_SetChannelColor(LoggingChannelID_t channelID, Color color) {
  if (LoggingChannel *channel = Channels().Get(channelID))
    channel->color.store(color.GetRawColor());
}

Color LoggingSystem_GetChannelColor(LoggingChannelID_t channelID) {
  Color color = UNSPECIFIED_LOGGING_COLOR;
  if (LoggingChannel *channel = Channels().Get(channelID))
    color.SetRawColor(channel->color.load());
  return color;
}

void LoggingSystem_SetChannelFlags(LoggingChannelID_t channelID, int flags) {
  if (LoggingChannel *channel = Channels().Get(channelID))
    channel->flags.store(flags);
}

int LoggingSystem_GetChannelFlags(LoggingChannelID_t channelID) {
  LoggingChannel *channel = Channels().Get(channelID);
  return channel ? channel->flags.load() : 0;
}
