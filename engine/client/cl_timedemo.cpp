// Time demo results and the "timedemo" commands.
#include "client/cl_timedemo.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/platform.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "client/demo.h"
#include "filesystem.h"
#include "host/host_frame.h"
#include "os/os_netif.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

char s_szResultsLabel[260] = "UNKNOWN";

std::string LowerCase(const char *p) {
  std::string s(p);
  for (char &c : s)
    c = char(tolower(static_cast<unsigned char>(c)));
  return s;
}

void DateText(char *pOut, int nOutSize) {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  Q_snprintf(pOut, nOutSize, "%04d_%02d_%02d__%02d_%02d_%02d", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

int VarInt(const char *pName) {
  const ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pName) : nullptr;
  return pVar ? pVar->GetInt() : 0;
}

constexpr const char *kColumns[] = {"demofile,",   "frame data csv,",
                                    "fps,",        "fps variability,",
                                    "total sec,",  "width,",
                                    "height,",     "msaa,",
                                    "aniso,",      "picmip,",
                                    "numframes,",  "dxlevel,",
                                    "backbuffer,", "cmdline,",
                                    "driver,",     "vendor id,",
                                    "device id,",  "sound,",
                                    "vsync,",      "gpu_level,",
                                    "cpu_level,",  "date,"};

} // namespace

void CL_TimeDemoDriverText(const char *pDriver, char *pOut, int nOutSize) {
  std::string text(pDriver ? pDriver : "");
  const std::string lower = LowerCase(text.c_str());
  for (const char *pWord : {"nvidia", "ati"}) {
    const size_t at = lower.find(pWord);
    if (at == std::string::npos)
      continue;
    size_t length = strlen(pWord);
    if (at + length < text.size() && text[at + length] == ' ')
      ++length;
    text.erase(at, length);
    break;
  }
  for (char &c : text)
    if (!isalnum(static_cast<unsigned char>(c)))
      c = '_';
  Q_strncpy(pOut, text.c_str(), nOutSize);
}

void CL_TimeDemoResultsFileName(const char *pBenchmarkPath, const char *pDriver, const char *pMachine,
                                char *pOut, int nOutSize) {
  std::string folder(pBenchmarkPath ? pBenchmarkPath : "");
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
    folder.pop_back();
  for (char &c : folder)
    if (c == '/')
      c = '\\';
  if (folder.empty())
    folder = ".";
  char driver[256];
  CL_TimeDemoDriverText(pDriver, driver, sizeof(driver));
  char name[256];
  Q_snprintf(name, sizeof(name), "%s%sQuarnBench_%s_%s.csv", folder.c_str(), "\\", driver, pMachine);
  Q_strncpy(pOut, name, nOutSize);
}

void CL_WriteTimeDemoResults(const char *pDemoName, int nStartFrame, double flStartTime,
                             float flVariabilitySum) {
  if (nStartFrame < 0) {
    // Playback ended within the first 100 ticks: nothing was measured.
    ConMsg("Time demo ended before measuring began.\n");
    return;
  }
  int nFrames = host_framenumber - nStartFrame - 1;
  if (nFrames < 1)
    nFrames = 1;
  double seconds = Plat_FloatTime() - flStartTime;
  if (seconds < 1.0)
    seconds = 1.0;
  const double variability = flVariabilitySum / nFrames;
  const double fps = nFrames / seconds;
  ConMsg("%i frames %5.3f seconds %5.2f fps (%5.2f ms/f) %5.3f fps variability\n", nFrames, seconds, fps,
         seconds * 1000.0 / nFrames, variability);

  char date[64];
  DateText(date, sizeof(date));
  char machine[256];
  if (!os::GetHostName(machine, sizeof(machine)))
    Q_strncpy(machine, date, sizeof(machine));
  // No display adapter reports a driver here.
  const char *pDriver = "";
  const char *pBenchPath = CommandLine()->ParmValue("-benchmark_path", "");
  char fileName[256];
  CL_TimeDemoResultsFileName(pBenchPath, pDriver, machine, fileName, sizeof(fileName));
  if (!g_pFullFileSystem)
    return;
  FileHandle_t hFile = g_pFullFileSystem->Open(fileName, "a+");
  if (!hFile) {
    Warning("DEMO: Failed to open %s!\n", fileName);
    return;
  }
  std::string text;
  if (g_pFullFileSystem->Size(hFile) == 0) {
    text = "Ferrule 2 Benchmark Results\n\n";
    for (const char *pColumn : kColumns)
      text += pColumn;
    text += "\n";
  }
  const bool bVsync = CommandLine()->FindParm("-mat_vsync") || VarInt("mat_vsync") != 0;
  const int msaa = VarInt("mat_antialias");
  // The command line is the one field of unbounded length.
  const char *pCmdLine = CommandLine()->GetCmdLine();
  std::vector<char> line(strlen(pCmdLine) + strlen(pDemoName) + 1024);
  Q_snprintf(line.data(), int(line.size()),
             "%s,%s,%5.1f,%5.1f,%5.1f,%i,%i,%i,%i,%i,%i,%s,%s,%s,%s,0x%x,0x%x,%s,%s,%d,%d,%s,\n", pDemoName,
             s_szResultsLabel, fps, variability, seconds, 0, 0, msaa < 1 ? 1 : msaa, VarInt("mat_forceaniso"),
             VarInt("mat_picmip"), nFrames, "", "", pCmdLine, pDriver, 0u, 0u,
             CommandLine()->FindParm("-nosound") ? "disabled" : "enabled", bVsync ? "enabled" : "disabled",
             VarInt("gpu_level"), VarInt("cpu_level"), date);
  text += line.data();
  g_pFullFileSystem->Seek(hFile, 0, FILESYSTEM_SEEK_TAIL);
  g_pFullFileSystem->Write(text.data(), int(text.size()), hFile);
  g_pFullFileSystem->Close(hFile);
}

void CL_SetTimeDemoLabel(const char *pLabel) {
  Q_strncpy(s_szResultsLabel, pLabel, sizeof(s_szResultsLabel));
}
