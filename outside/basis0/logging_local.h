// The logging system's private parts shared by its channel table and its
// state stack.
#pragma once

#include "basis0/logging.h"

#include <mutex>

// One lock for registration, state changes and delivery, recursive so that a
// listener may log (its message is delivered at once, nested).
std::recursive_mutex &LoggingMutex();

// Objects of the logging system are built on first use and never destroyed,
// so modules may log from their own static constructors and destructors.
template <typename T> union LoggingSingleton {
  LoggingSingleton() : value() {}
  ~LoggingSingleton() {}
  T value;
};

// Fills the context of a message on a valid channel.
LoggingContext_t LoggingChannelContext(LoggingChannelID_t channelID, LoggingSeverity_t severity, Color color);

#include <cstdarg>
#include <string>

// Formats printf-style text of any length.
std::string LoggingFormatV(const char *pFormat, va_list args);
LoggingResponse_t LoggingSystem_LogV(LoggingChannelID_t channelID, LoggingSeverity_t severity, Color color,
                                     const char *pFormat, va_list args);
