// The server log: time-stamped lines about the server's life written to a
// file in the game folder, the console and remote addresses over UDP. One
// engine-wide object, fed by the "log" commands, the server library's
// LogPrint and the server's game events. Main thread only.
#pragma once

#include "igameevents.h"

#include "basis0/dbg.h"
#include "basis1/netadr.h"
#include "basis1/utlvector.h"
#include "filesystem.h"

class CLog final : public IGameEventListener2 {
public:
  CLog() = default;
  ~CLog() override;

  // Host start-up: forgets addresses and file, inactive, subscribes to the
  // server events it logs.
  void Init();
  // Host shutdown: closes the file, forgets addresses, unsubscribes.
  void Reset();
  // Once per host frame: with -flushlog, flushes the file at most once per
  // second of real time.
  void FlushPeriodically();
  // A new file per map (unless sv_log_onefile keeps the open one).
  void Open();
  void Close();
  // One line with the local time to every destination; texts of more than
  // 1024 characters are refused.
  void Print(const char *pText);
  void Printf(const char *pFormat, ...) FMTFUNC(2, 3);
  // The variables with FCVAR_NOTIFY, between start and end markers.
  void PrintServerVars();

  bool IsActive() const { return m_bActive; }
  // "log on" / "log off".
  void SetActive(bool bActive);
  bool AddLogAddress(const netadr_t &adr);
  bool DelLogAddress(const netadr_t &adr);
  void DelAllLogAddresses() { m_LogAddresses.RemoveAll(); }
  int GetLogAddressCount() const { return m_LogAddresses.Count(); }
  const netadr_t &GetLogAddress(int i) const { return m_LogAddresses[i]; }
  bool HasFile() const { return m_hLogFile != FILESYSTEM_INVALID_HANDLE; }

  void FireGameEvent(IGameEvent *event) override;
  int GetEventDebugID() override { return m_nDebugID; }

private:
  void ReadFlushSettings();
  void CloseFile(); // logs the closing line first

  bool m_bActive = false;
  bool m_bFlushLog = false;
  double m_flLastFlush = 0.0;
  FileHandle_t m_hLogFile = FILESYSTEM_INVALID_HANDLE;
  CUtlVector<netadr_t> m_LogAddresses;
  int m_nDebugID = EVENT_DEBUG_ID_INIT;
};

extern CLog g_Log;

// The names the rest of the engine calls.
void SV_LogPrintf(const char *pFormat, ...) FMTFUNC(1, 2);
void SV_LogPrint(const char *pText);
bool SV_LogIsEnabled();
void SV_LogFlushPeriodically();
