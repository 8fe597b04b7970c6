// Console commands on basis0's logging channels: minimum severity, flags
// and colour of the channels a list of names or tags selects, and a table
// of all channels.
#include "basis0/logging.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxSpecifiers = 16;

void PrintLoggingHelp() {
  Log_Msg(LOG_CONSOLE,
          "Log Function Help: \n"
          "  log_level <channel specifiers> <level>\n"
          "  log_color <channel specifiers> <color>\n"
          "  log_flags <channel specifiers> <+/-flag>\n"
          "Channel specifiers: one or more channel names (e.g. Console), or one or more tags, each "
          "prefixed with + (the channel must have it) or - (the channel must not have it).\n"
          "Levels: all, warning, error, off.\n"
          "Color: RRGGBBAA in hexadecimal (e.g. FF0000FF is opaque red).\n"
          "Flags: donotecho, consoleonly.\n"
          "Examples:\n"
          "  log_level Console warning\n"
          "  log_color +Developer -Console 00FF00FF\n"
          "  log_flags Developer +donotecho\n");
}

// An operation on one channel; false refuses the value and ends the walk.
using ChannelOperation = bool (*)(LoggingChannelID_t channel, const char *pValue);

bool ChannelSelected(LoggingChannelID_t channel, const CCommand &args, int nSpecifiers, bool bTags) {
  if (!bTags) {
    for (int i = 1; i <= nSpecifiers; ++i) {
      if (!Q_stricmp(LoggingSystem_GetChannelName(channel), args[i]))
        return true;
    }
    return false;
  }
  for (int i = 1; i <= nSpecifiers; ++i) {
    const bool bRequired = args[i][0] == '+';
    if (LoggingSystem_HasTag(channel, args[i] + 1) != bRequired)
      return false;
  }
  return true;
}

void ApplyToChannels(const CCommand &args, ChannelOperation operation) {
  if (args.ArgC() < 3) {
    PrintLoggingHelp();
    return;
  }
  const int nSpecifiers = args.ArgC() - 2;
  if (nSpecifiers > kMaxSpecifiers) {
    Log_Warning(LOG_CONSOLE, "Too many channel specifiers (max: %d).\n", kMaxSpecifiers);
    PrintLoggingHelp();
    return;
  }
  int nTags = 0;
  for (int i = 1; i <= nSpecifiers; ++i)
    nTags += args[i][0] == '+' || args[i][0] == '-';
  if (nTags != 0 && nTags != nSpecifiers) {
    Log_Warning(LOG_CONSOLE, "Cannot mix and match tag specifiers with channel name specifiers.\n");
    PrintLoggingHelp();
    return;
  }
  const char *pValue = args[args.ArgC() - 1];
  for (LoggingChannelID_t channel = LoggingSystem_GetFirstChannelID(); channel != INVALID_LOGGING_CHANNEL_ID;
       channel = LoggingSystem_GetNextChannelID(channel)) {
    if (!ChannelSelected(channel, args, nSpecifiers, nTags != 0))
      continue;
    if (!operation(channel, pValue)) {
      PrintLoggingHelp();
      return;
    }
  }
}

bool SetLevel(LoggingChannelID_t channel, const char *pValue) {
  static const struct {
    const char *m_pName;
    LoggingSeverity_t m_Severity;
  } kLevels[] = {
      {"all", LS_MESSAGE}, {"warning", LS_WARNING}, {"error", LS_ERROR}, {"off", LS_HIGHEST_SEVERITY}};
  for (const auto &level : kLevels) {
    if (!Q_stricmp(pValue, level.m_pName)) {
      Log_Msg(LOG_CONSOLE, "Setting channel '%s' minimum spew level to '%s'.\n",
              LoggingSystem_GetChannelName(channel), pValue);
      LoggingSystem_SetChannelSpewLevel(channel, level.m_Severity);
      return true;
    }
  }
  Log_Warning(LOG_CONSOLE, "Unrecognized severity: %s.\n", pValue);
  return false;
}

bool SetFlag(LoggingChannelID_t channel, const char *pValue) {
  if (pValue[0] != '+' && pValue[0] != '-') {
    Log_Warning(LOG_CONSOLE, "First character of flag specifier must be + or -.\n");
    return false;
  }
  const char *pName = pValue + 1;
  int flag = 0;
  if (!Q_stricmp(pName, "donotecho"))
    flag = LCF_DO_NOT_ECHO;
  else if (!Q_stricmp(pName, "consoleonly"))
    flag = LCF_CONSOLE_ONLY;
  if (!flag) {
    Log_Warning(LOG_CONSOLE, "Unrecognized flag: %s.\n", pName);
    return false;
  }
  const int flags = LoggingSystem_GetChannelFlags(channel);
  Log_Msg(LOG_CONSOLE, "Enabling flag '%s' on channel '%s'.\n", pName, LoggingSystem_GetChannelName(channel));
  LoggingSystem_SetChannelFlags(channel, pValue[0] == '+' ? (flags | flag) : (flags & ~flag));
  return true;
}

// Exactly eight hexadecimal digits; anything else is refused.
bool ParseRGBA(const char *pValue, uint32_t &rgba) {
  rgba = 0;
  int digits = 0;
  for (; pValue[digits]; ++digits) {
    const unsigned char c = static_cast<unsigned char>(pValue[digits]);
    if (digits == 8 || !isxdigit(c))
      return false;
    rgba = rgba << 4 | uint32_t(isdigit(c) ? c - '0' : (tolower(c) - 'a' + 10));
  }
  return digits == 8;
}

bool SetColor(LoggingChannelID_t channel, const char *pValue) {
  uint32_t rgba;
  if (!ParseRGBA(pValue, rgba))
    return false;
  Log_Msg(LOG_CONSOLE, "Setting channel '%s' color to %08X.\n", LoggingSystem_GetChannelName(channel), rgba);
  LoggingSystem_SetChannelColor(channel, Color(rgba >> 24, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF));
  return true;
}

const char *SeverityName(LoggingSeverity_t severity) {
  if (severity < LS_WARNING)
    return "all";
  if (severity < LS_ERROR)
    return "warning";
  if (severity < LS_HIGHEST_SEVERITY)
    return "error";
  return "off";
}

} // namespace

static void log_level_f(const CCommand &args) { ApplyToChannels(args, SetLevel); }
static ConCommand log_level_command("log_level", log_level_f,
                                    "Set the spew level of a logging channel. Run 'log_level' for details.",
                                    FCVAR_DONTRECORD);

static void log_color_f(const CCommand &args) { ApplyToChannels(args, SetColor); }
static ConCommand log_color_command("log_color", log_color_f,
                                    "Set the color of a logging channel. Run 'log_color' for details.",
                                    FCVAR_DONTRECORD);

static void log_flags_f(const CCommand &args) { ApplyToChannels(args, SetFlag); }
static ConCommand log_flags_command("log_flags", log_flags_f,
                                    "Set or clear flags of a logging channel. Run 'log_flags' for details.",
                                    FCVAR_DONTRECORD);

static void log_dumpchannels_f(const CCommand &) {
  Log_Msg(LOG_CONSOLE, "%-4s    %-32s    %-10s    %-10s    %-32s    %-32s\n", "ID", "Channel Name",
          "Severity", "Color", "Flags", "Tags");
  char dashes[149];
  memset(dashes, '-', 148);
  dashes[148] = '\0';
  Log_Msg(LOG_CONSOLE, "%s\n", dashes);
  for (LoggingChannelID_t channel = LoggingSystem_GetFirstChannelID(); channel != INVALID_LOGGING_CHANNEL_ID;
       channel = LoggingSystem_GetNextChannelID(channel)) {
    const Color clr = LoggingSystem_GetChannelColor(channel);
    const uint32_t rgba =
        uint32_t(clr.r()) << 24 | uint32_t(clr.g()) << 16 | uint32_t(clr.b()) << 8 | clr.a();
    const int flags = LoggingSystem_GetChannelFlags(channel);
    char flagText[64] = "";
    if (flags & LCF_CONSOLE_ONLY)
      Q_strncat(flagText, "[ConsoleOnly]", sizeof(flagText));
    if (flags & LCF_DO_NOT_ECHO)
      Q_strncat(flagText, "[DoNotEcho]", sizeof(flagText));
    char tagText[512] = "";
    for (int i = 0; i < LoggingSystem_GetChannelTagCount(channel); ++i) {
      Q_strncat(tagText, "[", sizeof(tagText));
      Q_strncat(tagText, LoggingSystem_GetChannelTag(channel, i), sizeof(tagText));
      Q_strncat(tagText, "]", sizeof(tagText));
    }
    Log_Msg(LOG_CONSOLE, "%-4d    %-32s    %-10s    0x%08X    %-32s    %-32s\n", channel,
            LoggingSystem_GetChannelName(channel), SeverityName(LoggingSystem_GetChannelSpewLevel(channel)),
            rgba, flagText, tagText);
  }
}
static ConCommand log_dumpchannels_command("log_dumpchannels", log_dumpchannels_f,
                                           "Dumps information about all "
                                           "logging channels.",
                                           FCVAR_DONTRECORD);
