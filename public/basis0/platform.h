// Basic types and platform services of basis0, the platform library every
// module links. Everything here is process-wide and safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#define BASIS0_API __attribute__((visibility("default")))
#define DLL_EXPORT extern "C" __attribute__((visibility("default")))
#define DLL_CLASS_EXPORT __attribute__((visibility("default")))

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using byte = unsigned char;
using uint = unsigned int;

#define MAX_PATH 260
#define ARRAYSIZE(a) (sizeof(a) / sizeof((a)[0]))

// Seconds since the first call in the process, from a monotonic clock.
BASIS0_API double Plat_FloatTime();
// Milliseconds since the first call in the process.
BASIS0_API uint32 Plat_MSTime();
// Raw cycle counter.
BASIS0_API uint64 Plat_Rdtsc();
// True when a debugger is attached to the process.
BASIS0_API bool Plat_IsInDebugSession();
// Writes text to an attached debugger's output; stderr here.
BASIS0_API void Plat_DebugString(const char *text);
// Ends the process at once with the given code, running no destructors.
[[noreturn]] BASIS0_API void Plat_ExitProcess(int code);
// Breaks into an attached debugger; nothing without one.
BASIS0_API void Plat_DebugBreak();
// Shows a message box when a display is present; the caption and text always
// go to standard error too, so headless runs keep them.
BASIS0_API void Plat_MessageBox(const char *pTitle, const char *pMessage);
// The process command line as the command-line object holds it.
BASIS0_API const char *Plat_GetCommandLine();
// Writes a crash report for the current thread (a text backtrace here).
BASIS0_API void WriteMiniDump();

// Callback run while a module loads on a loader thread; returns the next
// wait in milliseconds (it keeps the caller responsive). Null by default.
using ThreadedLoadLibraryFunc = int (*)();
BASIS0_API void SetThreadedLoadLibraryFunc(ThreadedLoadLibraryFunc fn);
BASIS0_API ThreadedLoadLibraryFunc GetThreadedLoadLibraryFunc();
// Full path of the loaded basis0 library (empty when unknown).
BASIS0_API const char *Plat_GetBasis0Path();
// Tells crash reporting that a module was loaded from the given path.
BASIS0_API void StackToolsNotify_LoadedLibrary(const char *path);

// What the processor offers; filled once, on first use.
struct CPUInformation {
  int m_Size; // sizeof(CPUInformation), for callers built against another layout
  bool m_bRDTSC, m_bCMOV, m_bFCMOV, m_bMMX, m_bSSE, m_bSSE2, m_bSSE3, m_bSSSE3, m_bSSE4a, m_bSSE41, m_bSSE42;
  bool m_bAVX, m_bCX16, m_b3DNow, m_bHT;
  int m_nLogicalProcessors;    // processors this process may run on
  int m_nPhysicalProcessors;   // cores, counting each once
  uint64 m_Speed;              // cycle-counter frequency in Hz (0 when unknown)
  const char *m_szProcessorID; // vendor text, such as "GenuineIntel"
  const char *m_szProcessorBrand;
};
BASIS0_API const CPUInformation &GetCPUInformation();
