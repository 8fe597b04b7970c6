// The system layer: the engine's thin wrapper around the operating system
// and basis0. It starts and stops the engine's own systems (Sys_Init,
// Sys_Shutdown), computes the memory budget, ends the process on fatal
// errors (exit code 100), prints to the console and debugger, keeps the
// console logging listener with its crash-dump spew ring, reads registry
// strings, searches and creates folders through the file system, and loads
// the server library.
//
// Main thread only, except Sys_Printf and the logging listener, which any
// thread may reach through basis0's logging.
#pragma once

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/interface.h"

#include <cstdint>

class CFileLoggingListener;
class IServerGameDLL;
class IServerGameEnts;
class IServerGameClients;

// --- Engine-wide values --------------------------------------------------

// Set by the host when it has started; cleared by a fatal error.
extern bool host_initialized;
// True in text mode (no window; console output goes to standard output).
bool Sys_IsTextMode();
void Sys_SetTextMode(bool bTextMode);
// The engine's base folder, with backslashes (at most 255 characters).
const char *Sys_GetBaseDir();
void Sys_SetBaseDir(const char *pBaseDir);

// The engine's file logging listener, served as "FileLoggingListener001".
CFileLoggingListener &Sys_GetFileLoggingListener();

// --- Start and stop -------------------------------------------------------

// Starts the math library, the engine's logging listeners, the memory budget
// and the host. False when the host did not start.
bool Sys_Init(CreateInterfaceFn factory, const char *pBaseDir, void *hWnd, bool bIsDedicated);
void Sys_Shutdown();

// --- Memory budget ----------------------------------------------------------

// The budget for the engine hunk and the data cache, in bytes: "mem_*"
// console variables applied to the physical memory (-minmemory takes the
// minimum). Ends the process below 128 MB of physical memory.
void Sys_InitMemory();
void Sys_ShutdownMemory();
int64_t Sys_GetMemoryBudget();

// The budget rules on their own, sizes in bytes and limits in MB. Returns
// -1 when the physical memory is below 128 MB; 0 physical bytes means
// unknown and counts as the larger of the two limits.
int64_t Sys_ComputeMemoryBudget(uint64_t nPhysicalBytes, bool bMinMemory, int nMinMB, int nMaxMB,
                                int nMaxDedicatedMB);
// Prints "Available: ..., Used: ..., Free: ..." ("star_memory").
void Sys_PrintMemoryStatus();

// --- Errors and output ------------------------------------------------------

// Both print the message, show an "Engine Error" box unless -makereslists or
// -nomessagebox is given, and end the process with exit code 100. Sys_Error
// also writes a crash report (unless -nominidumps or under a debugger). An
// error raised while one is being handled only goes to standard error.
[[noreturn]] void Sys_Error(const char *pFormat, ...) FMTFUNC(1, 2);
[[noreturn]] void Sys_Exit(const char *pFormat, ...) FMTFUNC(1, 2);
bool Sys_IsInError();

// Debugger output when "developer" is set; standard output in text mode.
void Sys_Printf(const char *pFormat, ...) FMTFUNC(1, 2);
// True when OK was pressed (always, where no box can be shown).
bool Sys_MessageBox(const char *pText, const char *pCaption, bool bWithCancel);
void Sys_Sleep(int nMilliseconds);

// --- Files and folders -------------------------------------------------------

// Creates the whole folder chain below the path id ("MOD" when none).
void Sys_mkdir(const char *pPath, const char *pPathID = nullptr);
// One search at a time: starting one while another is open is fatal. The
// name found is copied into pName; the functions return pName, or null.
const char *Sys_FindFirst(const char *pWildcard, char *pName, int nNameSize);
const char *Sys_FindFirstEx(const char *pWildcard, const char *pPathID, char *pName, int nNameSize);
const char *Sys_FindNext(char *pName, int nNameSize);
void Sys_FindClose();

// --- Registry strings under the current user -------------------------------

// Copies the value into pBuffer; when the value is missing, writes the
// default there and into the registry.
void Sys_GetRegKeyValue(const char *pSubKey, const char *pValueName, char *pBuffer, int nBufferSize,
                        const char *pDefault);
void Sys_SetRegKeyValue(const char *pSubKey, const char *pValueName, const char *pValue);

// --- The server library -------------------------------------------------------

// Reads the game folder's "gameinfo.txt" mod information and loads
// "server.dll" from "GAMEBIN".
bool LoadServerLibrary();
bool LoadServerGameInterfaces(const char *pPath);
void UnloadServerLibrary();

extern IServerGameDLL *serverGameDLL;
extern IServerGameEnts *serverGameEnts;
extern IServerGameClients *serverGameClients;
// 4 or 3: the version of the server's client interface that answered.
extern int g_iServerGameClientsVersion;
CreateInterfaceFn Sys_GetServerFactory();
// The server library's broadcast director; none when it serves none.
class IGVTVDirector;
IGVTVDirector *Sys_GetGVTVDirector();

// The game folder's "modinfo" values, cleared before the server loads.
struct ModInfo_t {
  char m_szInfoURL[256];
  char m_szDownloadURL[256];
  int m_nVersion;
  int m_nSize;
  bool m_bServerOnly;
  bool m_bClientDLL;
  char m_szGVVersion[32];
};
const ModInfo_t &Sys_GetModInfo();

// --- The engine's factory -----------------------------------------------------

// Answers from the application-system factory, then the client library's
// factory; null when neither serves the name. Handed to the game libraries.
void *EngineFactory(const char *pName, int *pReturnCode);
// The application-system factory of the running group (null between runs).
extern CreateInterfaceFn g_AppSystemFactory;
