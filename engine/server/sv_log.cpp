// The server log's object: its destinations, file names and the events it
// turns into lines.
#include "sv_log.h"

#include "server.h"
#include "sv_cvars.h"

#include "host/buildnum.h"
#include "host/common.h"
#include "host/engine.h"
#include "net/net.h"
#include "net/net_cvars.h"
#include "networktables/gameeventmanager.h"

#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "icvar.h"

#include <cstdarg>
#include <ctime>

CLog g_Log;

namespace {

constexpr int kMaxLogText = 1024;
constexpr int kMaxLogFiles = 1000;

const char *const kLoggedEvents[] = {"server_spawn",   "server_shutdown", "server_cvar",
                                     "server_message", "server_addban",   "server_removeban"};

std::tm LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// "was banned", "was kicked and banned", and each with " by IP".
const char *BanVerb(bool bKicked, bool bByIP) {
  if (bKicked)
    return bByIP ? "was kicked and banned by IP" : "was kicked and banned";
  return bByIP ? "was banned by IP" : "was banned";
}

} // namespace

CLog::~CLog() { m_nDebugID = EVENT_DEBUG_ID_SHUTDOWN; }

void CLog::ReadFlushSettings() {
  m_flLastFlush = Engine_Time();
  m_bFlushLog = CommandLine()->FindParm("-flushlog") != 0;
}

void CLog::Init() {
  m_LogAddresses.RemoveAll();
  m_hLogFile = FILESYSTEM_INVALID_HANDLE;
  m_bActive = false;
  ReadFlushSettings();
  for (const char *pEvent : kLoggedEvents)
    g_GameEventManager.AddListener(this, pEvent, true);
}

void CLog::Reset() {
  CloseFile();
  m_LogAddresses.RemoveAll();
  m_bActive = false;
  ReadFlushSettings();
  g_GameEventManager.RemoveListener(this);
}

void CLog::FlushPeriodically() {
  if (!m_bFlushLog || !HasFile() || !g_pFullFileSystem)
    return;
  const double now = Engine_Time();
  if (now - m_flLastFlush > 1.0) {
    m_flLastFlush = now;
    g_pFullFileSystem->Flush(m_hLogFile);
  }
}

void CLog::CloseFile() {
  if (!HasFile())
    return;
  Print("Log file closed\n");
  g_pFullFileSystem->Close(m_hLogFile);
  m_hLogFile = FILESYSTEM_INVALID_HANDLE;
}

void CLog::Close() { CloseFile(); }

void CLog::SetActive(bool bActive) { m_bActive = bActive; }

void CLog::Open() {
  if (!m_bActive || !sv_logfile.GetInt() || !g_pFullFileSystem)
    return;
  if (HasFile()) {
    if (sv_log_onefile.GetInt())
      return;
    CloseFile();
  }

  const std::tm now = LocalTime();
  const char *pFolder = COM_IsValidPath(sv_logsdir.GetString()) ? sv_logsdir.GetString() : "logs";
  const unsigned int ip = unsigned(hostip.GetInt());
  char prefix[MAX_PATH];
  Q_snprintf(prefix, sizeof(prefix), "%s/L%03i_%03i_%03i_%03i_%i_%04i%02i%02i%02i%02i_", pFolder,
             int((ip >> 24) & 0xFF), int((ip >> 16) & 0xFF), int((ip >> 8) & 0xFF), int(ip & 0xFF),
             int(uint16(NET_GetUDPPort(NS_SERVER))), now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
             now.tm_hour, now.tm_min);
  char path[MAX_PATH];
  for (int n = 0; n < kMaxLogFiles; ++n) {
    Q_snprintf(path, sizeof(path), "%s%03i.log", prefix, n);
    Q_FixSlashes(path, '\\');
    char folder[MAX_PATH];
    Q_strncpy(folder, path, sizeof(folder));
    Q_StripFilename(folder);
    g_pFullFileSystem->CreateDirHierarchy(folder, "LOGDIR");
    if (FileHandle_t hExisting = g_pFullFileSystem->Open(path, "r", "LOGDIR")) {
      g_pFullFileSystem->Close(hExisting);
      continue;
    }
    m_hLogFile = g_pFullFileSystem->Open(path, "wt", "LOGDIR");
    if (!HasFile())
      break;
    ConMsg("Server logging data to file %s\n", path);
    Printf("Log file started (file \"%s\") (game \"%s\") (version \"%i\")\n", path, COM_GetModDirectory(),
           GetBuildNumber());
    return;
  }
  ConMsg("Unable to open logfiles under %s\nLogging disabled\n", prefix);
}

void CLog::Print(const char *pText) {
  if (!m_bActive || !pText || !pText[0])
    return;
  if (Q_strlen(pText) > kMaxLogText) {
    DevMsg(1, "CLog::Print: string too long (>1024 bytes).");
    return;
  }
  const std::tm now = LocalTime();
  char line[1100];
  Q_snprintf(line, sizeof(line), "L %02i/%02i/%04i - %02i:%02i:%02i: %s", now.tm_mon + 1, now.tm_mday,
             now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec, pText);
  if (sv_logecho.GetInt())
    ConMsg("%s", line);
  if (sv_logfile.GetInt() && HasFile()) {
    g_pFullFileSystem->Write(line, Q_strlen(line), m_hLogFile);
    if (sv_logflush.GetInt())
      g_pFullFileSystem->Flush(m_hLogFile);
  }
  // -1, "R", the line, a zero byte.
  for (int i = 0; i < m_LogAddresses.Count(); ++i)
    NET_OutOfBandPrintf(NS_SERVER, m_LogAddresses[i], "R%s", line);
}

void CLog::Printf(const char *pFormat, ...) {
  if (!m_bActive)
    return;
  char text[kMaxLogText];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  Print(text);
}

void CLog::PrintServerVars() {
  if (!m_bActive || !g_pCVar)
    return;
  Print("server cvars start\n");
  for (int i = 0; i < g_pCVar->GetCommandBaseCount(); ++i) {
    ConCommandBase *pBase = g_pCVar->GetCommandBase(i);
    if (!pBase || pBase->IsCommand() || !(pBase->GetFlags() & FCVAR_NOTIFY))
      continue;
    const ConVar *pVar = static_cast<const ConVar *>(pBase);
    Printf("\"%s\" = \"%s\"\n", pVar->GetName(),
           pVar->IsFlagSet(FCVAR_NEVER_AS_STRING) ? "FCVAR_NEVER_AS_STRING" : pVar->GetString());
  }
  Print("server cvars end\n");
}

bool CLog::AddLogAddress(const netadr_t &adr) {
  for (int i = 0; i < m_LogAddresses.Count(); ++i)
    if (m_LogAddresses[i].CompareAdr(adr))
      return false;
  m_LogAddresses.AddToTail(adr);
  return true;
}

bool CLog::DelLogAddress(const netadr_t &adr) {
  for (int i = 0; i < m_LogAddresses.Count(); ++i) {
    if (m_LogAddresses[i].CompareAdr(adr)) {
      m_LogAddresses.Remove(i);
      return true;
    }
  }
  return false;
}

void CLog::FireGameEvent(IGameEvent *event) {
  if (!m_bActive || !event)
    return;
  const char *pName = event->GetName();
  if (!Q_strcmp(pName, "server_spawn")) {
    Printf("Started map \"%s\" (CRC \"%i\")\n", sv.GetMapName(), sv.IsMultiplayer() ? int(sv.m_nMapCRC) : 0);
  } else if (!Q_strcmp(pName, "server_shutdown")) {
    Printf("server_message: \"%s\"\n", event->GetString("reason"));
  } else if (!Q_strcmp(pName, "server_message")) {
    Printf("server_message: \"%s\"\n", event->GetString("text"));
  } else if (!Q_strcmp(pName, "server_cvar")) {
    Printf("server_cvar: \"%s\" \"%s\"\n", event->GetString("cvarname"), event->GetString("cvarvalue"));
  } else if (!Q_strcmp(pName, "server_addban")) {
    if (sv_logbans.GetInt() <= 0)
      return;
    const char *pIP = event->GetString("ip");
    const int userid = event->GetInt("userid");
    const char *pVerb = BanVerb(event->GetInt("kicked") > 0, pIP[0] != '\0');
    const char *pName2 = event->GetString("name");
    const char *pId = event->GetString("networkid");
    const char *pDuration = event->GetString("duration");
    const char *pBy = event->GetString("by");
    if (!pIP[0]) {
      if (userid < 1)
        Printf("Banid: \"<><%s><>\" %s \"%s\" by \"%s\"\n", pId, pVerb, pDuration, pBy);
      else
        Printf("Banid: \"%s<%i><%s><>\" %s \"%s\" by \"%s\"\n", pName2, userid, pId, pVerb, pDuration, pBy);
    } else if (userid < 1) {
      Printf("Addip: \"<><><>\" %s \"%s\" by \"%s\" (IP \"%s\")\n", pVerb, pDuration, pBy, pIP);
    } else {
      Printf("Addip: \"%s<%i><%s><>\" %s \"%s\" by \"%s\" (IP \"%s\")\n", pName2, userid, pId, pVerb, pDuration,
             pBy, pIP);
    }
  } else if (!Q_strcmp(pName, "server_removeban")) {
    if (sv_logbans.GetInt() <= 0)
      return;
    const char *pIP = event->GetString("ip");
    if (!pIP[0])
      Printf("Removeid: \"<><%s><>\" was unbanned by \"%s\"\n", event->GetString("networkid"),
             event->GetString("by"));
    else
      Printf("Removeip: \"<><><>\" was unbanned by \"%s\" (IP \"%s\")\n", event->GetString("by"), pIP);
  }
}

void SV_LogPrintf(const char *pFormat, ...) {
  if (!g_Log.IsActive())
    return;
  char text[kMaxLogText];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  g_Log.Print(text);
}

void SV_LogPrint(const char *pText) { g_Log.Print(pText); }
bool SV_LogIsEnabled() { return g_Log.IsActive(); }
void SV_LogFlushPeriodically() { g_Log.FlushPeriodically(); }
void SV_LogInit() { g_Log.Init(); }
void SV_LogShutdown() { g_Log.Reset(); }
void SV_LogClose() { g_Log.Close(); }
