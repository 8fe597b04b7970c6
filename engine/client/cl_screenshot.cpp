// Screenshot requests and the per-frame capture that writes them.
#include "client/cl_screenshot.h"
#include "client/client.h"

#include "console/cmd.h"
#include "host/host_systems.h"
#include "host/testscript.h"
#include "video/ivideomode.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <algorithm>
#include <vector>

ConVar cl_playback_screenshots("cl_playback_screenshots", "0", 0,
                               "Allows the client to playback screenshot and jpeg commands in demos.");
ConVar jpeg_quality("jpeg_quality", "90", 0, "jpeg screenshot quality.");
ConVar cl_screenshotname("cl_screenshotname", "", 0, "Custom Screenshot name");

namespace {

constexpr const char *kWritePath = "DEFAULT_WRITE_PATH";

struct ScreenshotRequest {
  bool m_bPending = false;
  bool m_bJpeg = false;
  int m_nJpegQuality = 90;
  char m_szName[260] = {};
  char m_szSubFolder[260] = {};
  char m_szFullPath[260] = {};
  int m_nCounter = 0; // automatic numbering; only the dev-shots mode resets it
};
ScreenshotRequest s_Shot;

bool ShotsAllowedNow() { return !HostSystems().DemoIsPlayingBack() || cl_playback_screenshots.GetBool(); }

void TestScriptWait() {
  if (GetTestScriptMgr()->IsInitialized())
    GetTestScriptMgr()->SetWaitCheckPoint("screenshot");
}

// The file system cannot rename: the bytes move to the new name.
bool MoveFile(const char *pFrom, const char *pTo) {
  FileHandle_t in = g_pFullFileSystem->Open(pFrom, "rb", kWritePath);
  if (!in)
    return false;
  std::vector<char> bytes(g_pFullFileSystem->Size(in));
  const int nRead = bytes.empty() ? 0 : g_pFullFileSystem->Read(bytes.data(), int(bytes.size()), in);
  g_pFullFileSystem->Close(in);
  if (nRead != int(bytes.size()))
    return false;
  FileHandle_t out = g_pFullFileSystem->Open(pTo, "wb", kWritePath);
  if (!out)
    return false;
  const bool bWritten =
      bytes.empty() || g_pFullFileSystem->Write(bytes.data(), int(bytes.size()), out) == nRead;
  g_pFullFileSystem->Close(out);
  return bWritten && g_pFullFileSystem->RemoveFile(pFrom, kWritePath);
}

// The map's name, or "Snapshot" outside a level.
void ShotBaseName(char *pOut, int nOutSize) {
  const char *pMap = GetBaseLocalClient().m_szLevelBaseName;
  Q_strncpy(pOut, *pMap ? pMap : "Snapshot", nOutSize);
}

void ChooseTarget(char *pTarget, int nTargetSize) {
  char base[260];
  ShotBaseName(base, sizeof(base));
  g_pFullFileSystem->CreateDirHierarchy("screenshots", kWritePath);
  if (s_Shot.m_szFullPath[0]) {
    char folder[260];
    Q_strncpy(folder, s_Shot.m_szFullPath, sizeof(folder));
    Q_StripFilename(folder);
    if (folder[0])
      g_pFullFileSystem->CreateDirHierarchy(folder, kWritePath);
  }
  const char *pExtension = s_Shot.m_bJpeg ? ".jpg" : ".tga";
  if (s_Shot.m_szSubFolder[0]) {
    char folder[600];
    Q_snprintf(folder, sizeof(folder), "screenshots/%s/%s", base, s_Shot.m_szSubFolder);
    g_pFullFileSystem->CreateDirHierarchy(folder, kWritePath);
  }
  if (s_Shot.m_szName[0]) {
    Q_snprintf(pTarget, nTargetSize, "screenshots/%s%s", s_Shot.m_szName, pExtension);
    // An earlier shot of this name keeps its picture under the first free number.
    if (g_pFullFileSystem->FileExists(pTarget, kWritePath)) {
      char numbered[600];
      for (int n = 0;; ++n) {
        Q_snprintf(numbered, sizeof(numbered), "screenshots/%s_%04d%s", s_Shot.m_szName, n, pExtension);
        if (!g_pFullFileSystem->FileExists(numbered, kWritePath))
          break;
      }
      if (!MoveFile(pTarget, numbered))
        Warning("Couldn't rename %s to %s.\n", pTarget, numbered);
    }
    cl_screenshotname.SetValue("");
  } else {
    // Each number is used once, even when its file has gone since.
    do {
      if (s_Shot.m_szSubFolder[0])
        Q_snprintf(pTarget, nTargetSize, "screenshots/%s/%s/%s%04d%s", base, s_Shot.m_szSubFolder, base,
                   s_Shot.m_nCounter, pExtension);
      else
        Q_snprintf(pTarget, nTargetSize, "screenshots/%s%04d%s", base, s_Shot.m_nCounter, pExtension);
      ++s_Shot.m_nCounter;
    } while (g_pFullFileSystem->FileExists(pTarget, kWritePath));
  }
  if (s_Shot.m_szFullPath[0]) {
    Q_strncpy(pTarget, s_Shot.m_szFullPath, nTargetSize);
    s_Shot.m_szFullPath[0] = '\0';
  }
}

void WritePendingScreenshot() {
  char target[600];
  ChooseTarget(target, sizeof(target));
  if (s_Shot.m_bJpeg) {
    // A remote console that asked for this shot is sent the file by the
    // server's remote access, which is not here yet.
    g_pVideoMode->ScreenshotJPEG(target, s_Shot.m_nJpegQuality);
  } else {
    g_pVideoMode->ScreenshotTGA(target);
  }
  s_Shot.m_bPending = false;
  if (GetTestScriptMgr()->IsInitialized())
    GetTestScriptMgr()->CheckPoint("screenshot");
}

void Screenshot_f(const CCommand &args) {
  TestScriptWait();
  if (!ShotsAllowedNow())
    return;
  CL_RequestScreenshot(args.ArgC() == 2 ? args[1] : nullptr);
}

void Jpeg_f(const CCommand &args) {
  if (args.ArgC() == 3)
    CL_RequestJpegScreenshot(args[1], Q_atoi(args[2]));
  else
    CL_RequestJpegScreenshot(args.ArgC() >= 2 ? args[1] : nullptr, jpeg_quality.GetInt());
}

ConCommand screenshot("screenshot", Screenshot_f, "Take a screenshot.", FCVAR_CLIENTCMD_CAN_EXECUTE);
ConCommand jpeg("jpeg", Jpeg_f, "Take a jpeg screenshot:  jpeg <filename> <quality 1-100>.");

} // namespace

void CL_RequestScreenshot(const char *pName) {
  s_Shot.m_bPending = true;
  s_Shot.m_szFullPath[0] = '\0';
  s_Shot.m_bJpeg = false;
  if (!pName || !*pName)
    pName = cl_screenshotname.GetString();
  Q_strncpy(s_Shot.m_szName, pName ? pName : "", sizeof(s_Shot.m_szName));
  s_Shot.m_szSubFolder[0] = '\0';
}

void CL_RequestJpegScreenshot(const char *pName, int nQuality) {
  if (!ShotsAllowedNow())
    return;
  s_Shot.m_bPending = true;
  s_Shot.m_szFullPath[0] = '\0';
  s_Shot.m_bJpeg = true;
  s_Shot.m_nJpegQuality = std::clamp(nQuality, 1, 100);
  Q_strncpy(s_Shot.m_szName, pName ? pName : "", sizeof(s_Shot.m_szName));
}

void CL_SetScreenshotSubFolder(const char *pSubFolder) {
  Q_strncpy(s_Shot.m_szSubFolder, pSubFolder ? pSubFolder : "", sizeof(s_Shot.m_szSubFolder));
  s_Shot.m_nCounter = 0;
}

void CL_SetScreenshotTargetPath(const char *pPath) {
  Q_strncpy(s_Shot.m_szFullPath, pPath ? pPath : "", sizeof(s_Shot.m_szFullPath));
}

bool CL_IsScreenshotPending() { return s_Shot.m_bPending; }

void CL_TakeScreenshot() {
  if (s_Shot.m_bPending && g_pVideoMode && g_pFullFileSystem)
    WritePendingScreenshot();
  CL_WriteMovieFrame();
  CL_PaceMovieFrame();
}
