// The console's print entry and print routine, the console log file and the
// engine's logging listener.
#include "console.h"
#include "console_local.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/logging.h"
#include "basis0/platform.h"
#include "basis0/threadtools.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "host/host.h"
#include "icvar.h"
#include "server/sv_netconsole.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

namespace {

constexpr int kMaxPrint = 4096;

struct ConsoleLogState {
  bool m_bLogging = false;
  bool m_bStarted = false;
  bool m_bReslistPrefix = false;
  bool m_bAtLineStart = true;
  bool m_bInPrint = false; // the print routine's re-entry guard
  bool m_bPrintInColor = true;
} s_Con;

CThreadFastMutex s_PrintLock;
ConRedirectFn s_pfnRedirect = nullptr;

// A path the console may write to: not empty, no "\\", ":" or "..".
bool IsValidLogPath(const char *pPath) {
  return pPath && *pPath && !strstr(pPath, "\\\\") && !strchr(pPath, ':') && !strstr(pPath, "..");
}

void LogFileChanged(IConVar *pVar, const char *, float) {
  const char *pValue = ConVarRef(pVar).GetString();
  s_Con.m_bLogging = IsValidLogPath(pValue) || CommandLine()->FindParm("-condebug") != 0;
}

ConVar con_timestamp("con_timestamp", "0", 0, "Prefix console.log entries with timestamps");
ConVar con_logfile("con_logfile", "", 0, "Console output gets written to this file", LogFileChanged);
ConVar con_trace("con_trace", "0", FCVAR_BIT23, "Print console text to low level printout.");
ConVar
    con_filter_enable("con_filter_enable", "0", FCVAR_BIT23,
                      "Filters console output based on the setting of con_filter_text. 1 filters completely, "
                      "2 displays filtered text brighter than other text.");
ConVar con_filter_text("con_filter_text", "", FCVAR_BIT23,
                       "Text with which to filter console spew. Set con_filter_enable "
                       "1 or 2 to activate.");
ConVar con_filter_text_out("con_filter_text_out", "", FCVAR_BIT23,
                           "Text with which to filter OUT of console spew. Set "
                           "con_filter_enable 1 or 2 to activate.");

const char *Timestamp() {
  static char s_Buffer[128];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (const std::tm *pLocal = std::localtime(&now))
    local = *pLocal;
  Q_snprintf(s_Buffer, sizeof(s_Buffer), "%02i/%02i/%04i - %02i:%02i:%02i", local.tm_mon + 1, local.tm_mday,
             local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return s_Buffer;
}

void WriteText(FileHandle_t file, const char *pText) {
  g_pFullFileSystem->Write(pText, Q_strlen(pText), file);
}

void AppendToLogFile(const char *pText) {
  if (!g_pFullFileSystem)
    return;
  FileHandle_t file = g_pFullFileSystem->Open(Con_LogFileName(), "a");
  if (!file)
    return; // the text is lost, as any print to a file that cannot open
  if (s_Con.m_bReslistPrefix)
    WriteText(file, Con_ReslistPrefix());
  if (con_timestamp.GetInt()) {
    if (s_Con.m_bAtLineStart) {
      WriteText(file, Timestamp());
      WriteText(file, ": ");
    }
    s_Con.m_bAtLineStart = strchr(pText, '\n') != nullptr;
  }
  WriteText(file, pText);
  g_pFullFileSystem->Close(file);
}

bool Contains(const char *pText, const ConVar &filter) {
  return Q_stristr(pText, filter.GetString()) != nullptr;
}

// Step by step as a text leaves the console: filter, debugger, display,
// standard output, notify area.
void ColorPrintRoutine(const Color &clr, const char *pText, bool bFromListener) {
  if (CNetConsoleMgr *pNetConsole = NetConsole())
    pNetConsole->SendConsoleOutput(pText);
  if (s_Con.m_bInPrint)
    return;
  s_Con.m_bInPrint = true;
  const bool bHasFilterOut = *con_filter_text_out.GetString() != '\0';
  const bool bHasFilter = *con_filter_text.GetString() != '\0';
  bool bDone = false;
  switch (con_filter_enable.GetInt()) {
  case 1:
    bDone = (bHasFilter && !Contains(pText, con_filter_text)) ||
            (bHasFilterOut && Contains(pText, con_filter_text_out));
    break;
  case 2:
    if (bHasFilterOut && Contains(pText, con_filter_text_out)) {
      bDone = true;
    } else if (bHasFilter && !Contains(pText, con_filter_text)) {
      if (g_pCVar)
        g_pCVar->ConsoleColorPrintf(Color(200, 200, 200, 150), "%s", pText);
      bDone = true;
    }
    break;
  default:
    break;
  }
  if (!bDone) {
    if (Plat_IsInDebugSession() && !con_trace.GetInt())
      Plat_DebugString(pText);
    if (!Host_IsDedicatedServer()) {
      if (g_pCVar) {
        if (s_Con.m_bPrintInColor)
          g_pCVar->ConsoleColorPrintf(clr, "%s", pText);
        else
          g_pCVar->ConsolePrintf("%s", pText);
      }
      if (!bFromListener && !Con_HasTextConsole()) {
        // Straight to basis0's own output: through a channel it would come
        // back here and be logged twice. That output is standard output,
        // where the text console has already put the text.
        const LoggingContext_t context{LOG_CONSOLE, 0, LS_MESSAGE, clr};
        LoggingSystem_GetDefaultListener()->Log(&context, pText);
      }
      Con_AddNotifyText(clr, pText);
    }
  }
  s_Con.m_bInPrint = false;
}

void PrintEntry(const Color &clr, const char *pText, bool bFromListener) {
  AUTO_LOCK(s_PrintLock);
  if (s_pfnRedirect) {
    s_pfnRedirect(pText);
    return;
  }
  if (s_Con.m_bLogging)
    AppendToLogFile(pText);
  if (s_Con.m_bStarted)
    ColorPrintRoutine(clr, pText, bFromListener);
}

// Colours of the engine's listener for each severity.
class CEngineConsoleLoggingListener final : public ILoggingListener {
public:
  void Log(const LoggingContext_t *pContext, const char *pMessage) override {
    if (pContext->m_Flags & LCF_DO_NOT_ECHO)
      return;
    Color clr;
    switch (pContext->m_Severity) {
    case LS_WARNING:
      clr = Color(255, 192, 0, 255);
      break;
    case LS_ASSERT:
      clr = Color(255, 64, 64, 255);
      break;
    case LS_ERROR:
      clr = Color(255, 0, 0, 255);
      break;
    default:
      clr = pContext->m_Color.GetRawColor() == UNSPECIFIED_LOGGING_COLOR.GetRawColor()
                ? Color(255, 255, 255, 255)
                : pContext->m_Color;
      break;
    }
    PrintEntry(clr, pMessage, true);
  }
} s_LoggingListener;

} // namespace

void Con_Init() {
  s_Con.m_bLogging = CommandLine()->FindParm("-rpt") || CommandLine()->FindParm("-condebug");
  s_Con.m_bReslistPrefix = CommandLine()->FindParm("-makereslists") || CommandLine()->FindParm("-mapname");
  if (s_Con.m_bLogging) {
    con_logfile.SetValue("console.log");
    const bool bClear = CommandLine()->FindParm("-rpt") || CommandLine()->FindParm("-conclearlog");
    // Removed where it is found, which need not be the first "GAME" folder
    // (a low-violence folder comes before the game's own).
    if (bClear && g_pFullFileSystem && g_pFullFileSystem->FileExists(Con_LogFileName(), "GAME"))
      g_pFullFileSystem->RemoveFile(Con_LogFileName(), "GAME");
  }
  s_Con.m_bAtLineStart = true;
  s_Con.m_bStarted = true;
  Con_StartTextConsole();
}

void Con_Shutdown() {
  Con_StopTextConsole();
  ShutdownNetConsole();
  s_Con.m_bStarted = false;
}

bool Con_IsStarted() { return s_Con.m_bStarted; }
bool Con_IsLogging() { return s_Con.m_bLogging; }

void Con_ColorPrintf(const Color &clr, const char *pFormat, ...) {
  char text[kMaxPrint];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  PrintEntry(clr, text, false);
}

ILoggingListener *Con_GetLoggingListener() { return &s_LoggingListener; }

void Con_SetRedirect(ConRedirectFn pfnRedirect) {
  AUTO_LOCK(s_PrintLock);
  s_pfnRedirect = pfnRedirect;
}

const char *Con_LogFileName() {
  const char *pName = con_logfile.GetString();
  return IsValidLogPath(pName) ? pName : "console.log";
}

const char *Con_ReslistPrefix() { return ""; }
