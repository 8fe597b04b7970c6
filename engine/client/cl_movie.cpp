// Movie recording: numbered frame files and an AVI at a fixed host frame
// rate, with the sound system's WAV track; the movie's share of the
// per-frame capture step.
#include "client/cl_screenshot.h"

#include "audio/sound.h"
#include "console/cmd.h"
#include "host/host_cvars.h"
#include "host/sys.h"
#include "ui/enginemgui.h"
#include "video/ivideomode.h"
#include "video/movieinfo.h"
#include "video/videomode.h"

#include "basis1/interface_connect.h"
#include "morvane_avi/imorvane_avi.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Bit 0x2 is not named by the flag table.
ConVar host_syncfps("host_syncfps", "0", FCVAR_NOCONSOLE,
                    "Synchronize real render time to host_framerate if possible.");

static_assert(int(MOVIE_TGA) == int(MovieOutputTGA) && int(MOVIE_AVI) == int(MovieOutputAVI) &&
              int(MOVIE_JPEG) == int(MovieOutputJPEG));

namespace {

constexpr int kDefaultMovieFlags = MOVIE_TGA | MOVIE_WAV;
constexpr int kDefaultMovieQuality = 50;
constexpr int kMovieSampleRate = 44100;

struct Movie {
  MovieInfoRecord m_Info = {{}, 0, kDefaultMovieFlags, kDefaultMovieQuality};
  float m_flSavedFrameRate = 0.0f;
  bool m_bFrameRateSaved = false;
  AVIHandle_t m_hAvi = AVIHANDLE_INVALID;
  float m_flFrameRate = 30.0f;
  double m_flLastPacedTime = 0.0;
};
Movie s_Movie;

void ResetMovieRecord() { s_Movie.m_Info = {{}, 0, kDefaultMovieFlags, kDefaultMovieQuality}; }

void PrintUsage() {
  ConMsg("startmovie <filename>\n [\n");
  ConMsg(" (default = TGAs + .wav file)\n");
  ConMsg(" avi = AVI + AVISOUND\n");
  ConMsg(" raw = TGAs + .wav file, same as default\n");
  ConMsg(" tga = TGAs\n");
  ConMsg(" jpg/jpeg = JPegs\n");
  ConMsg(" wav = Write .wav audio file\n");
  ConMsg(" jpeg_quality nnn = set jpeq quality to nnn (range 1 to 100), default %d\n", kDefaultMovieQuality);
  ConMsg(" ]\n");
  ConMsg("e.g.:  startmovie testmovie jpg wav jpeg_qality 75\n");
  ConMsg("Using AVI will bring up a dialog for choosing the codec, which may not show if you are running the "
         "engine in fullscreen mode!\n");
}

// The words after the name; false (with the warning) when they name no type.
bool ParseMovieTypes(const CCommand &args, int *pFlags, int *pQuality) {
  *pFlags = kDefaultMovieFlags;
  *pQuality = kDefaultMovieQuality;
  if (args.ArgC() <= 2)
    return true;
  int nFlags = 0;
  for (int i = 2; i < args.ArgC(); ++i) {
    const char *pWord = args[i];
    if (!Q_stricmp(pWord, "avi"))
      nFlags |= MOVIE_AVI | MOVIE_AVISOUND;
    if (!Q_stricmp(pWord, "raw"))
      nFlags |= MOVIE_TGA | MOVIE_WAV;
    if (!Q_stricmp(pWord, "tga"))
      nFlags |= MOVIE_TGA;
    if (!Q_stricmp(pWord, "jpeg") || !Q_stricmp(pWord, "jpg"))
      nFlags = (nFlags & ~MOVIE_TGA) | MOVIE_JPEG;
    if (!Q_stricmp(pWord, "jpeg_quality") && i + 1 < args.ArgC())
      *pQuality = std::clamp(Q_atoi(args[++i]), 1, 100);
    // The quality's own word is still looked at as a type.
    if (!Q_stricmp(args[i], "wav"))
      nFlags |= MOVIE_WAV;
  }
  *pFlags = nFlags;
  if (nFlags == 0) {
    Warning("Missing or unknown recording types, must specify one or both of 'avi' or 'raw'\n");
    return false;
  }
  return true;
}

void StartMovie_f(const CCommand &args) {
  if (Cmd_Source() != src_command)
    return;
  if (args.ArgC() < 2) {
    PrintUsage();
    return;
  }
  if (CL_IsMovieActive()) {
    ConMsg("Already recording movie!\n");
    return;
  }
  int nFlags, nQuality;
  if (!ParseMovieTypes(args, &nFlags, &nQuality))
    return;
  float flRate = host_framerate.GetFloat();
  if (flRate == 0.0f)
    flRate = 30.0f;
  const int nWidth = g_pVideoMode ? g_pVideoMode->Width() : 0;
  const int nHeight = g_pVideoMode ? g_pVideoMode->Height() : 0;
  CL_BeginMovie(args[1], nFlags, nWidth, nHeight, flRate, nQuality);
  ConMsg("Started recording movie, frames will record after console is cleared...\n");
}

void EndMovie_f(const CCommand &) {
  if (!CL_IsMovieActive()) {
    ConMsg("No movie started.\n");
    return;
  }
  CL_FinishMovie();
  ConMsg("Stopped recording movie...\n");
}

ConCommand startmovie("startmovie", StartMovie_f, "Start recording movie frames.", FCVAR_DONTRECORD);
ConCommand endmovie("endmovie", EndMovie_f, "Stop recording movie frames.", FCVAR_DONTRECORD);

} // namespace

bool CL_IsMovieActive() { return s_Movie.m_Info.m_szBaseName[0] != '\0'; }

void CL_MovieFrameRateRatio(float flFrameRate, int *pNumerator, int *pDenominator) {
  const double rate = flFrameRate;
  if (std::fabs(rate - std::round(rate)) < 0.001) {
    *pNumerator = int(std::round(rate));
    *pDenominator = 1;
  } else if (const double ntsc = rate * 1001.0 / 1000.0; std::fabs(ntsc - std::round(ntsc)) < 0.001) {
    *pNumerator = int(std::round(rate * 1001.0));
    *pDenominator = 1001;
  } else {
    *pNumerator = int(std::round(rate * 1000.0));
    *pDenominator = 1000;
  }
}

void CL_BeginMovie(const char *pName, int nFlags, int nWidth, int nHeight, float flFrameRate, int nJpegQuality) {
  s_Movie.m_flSavedFrameRate = host_framerate.GetFloat();
  s_Movie.m_bFrameRateSaved = true;
  host_framerate.SetValue(flFrameRate);
  ResetMovieRecord();
  Q_strncpy(s_Movie.m_Info.m_szBaseName, pName, sizeof(s_Movie.m_Info.m_szBaseName));
  s_Movie.m_Info.m_nOutputFlags = nFlags;
  s_Movie.m_Info.m_nJpegQuality = nJpegQuality;
  s_Movie.m_flFrameRate = flFrameRate > 0.0f ? flFrameRate : 30.0f;
  if ((nFlags & (MOVIE_AVI | MOVIE_AVISOUND)) && g_pAVI) {
    AVIParams_t params;
    Q_strncpy(params.m_pFileName, pName, sizeof(params.m_pFileName));
    Q_strncpy(params.m_pPathID, "MOD", sizeof(params.m_pPathID));
    CL_MovieFrameRateRatio(s_Movie.m_flFrameRate, &params.m_nFrameRate, &params.m_nFrameScale);
    params.m_nWidth = nWidth;
    params.m_nHeight = nHeight;
    params.m_nSampleRate = kMovieSampleRate;
    params.m_nSampleBits = 16;
    params.m_nNumChannels = 2;
    params.m_bGetCodecFromUser = true;
    s_Movie.m_hAvi = g_pAVI->StartAVI(params);
  }
  SND_MovieStart(pName, (nFlags & MOVIE_WAV) != 0);
}

void CL_FinishMovie() {
  if (!CL_IsMovieActive())
    return;
  if (s_Movie.m_bFrameRateSaved) {
    host_framerate.SetValue(s_Movie.m_flSavedFrameRate);
    s_Movie.m_bFrameRateSaved = false;
  }
  if (s_Movie.m_Info.m_nOutputFlags & MOVIE_WAV)
    SND_MovieEnd(true);
  if (s_Movie.m_hAvi != AVIHANDLE_INVALID && g_pAVI)
    g_pAVI->FinishAVI(s_Movie.m_hAvi);
  s_Movie.m_hAvi = AVIHANDLE_INVALID;
  ResetMovieRecord();
}

void CL_WriteMovieFrame() {
  if (!CL_IsMovieActive() || !g_pVideoMode)
    return;
  if ((EngineMGui() && EngineMGui()->IsConsoleVisible()) || SCR_IsLoadingPlaqueUp())
    return;
  g_pVideoMode->MovieFrame(s_Movie.m_Info);
  const int nFlags = s_Movie.m_Info.m_nOutputFlags;
  if (s_Movie.m_hAvi != AVIHANDLE_INVALID && g_pAVI && (nFlags & MOVIE_AVI)) {
    const int nWidth = g_pVideoMode->Width();
    const int nHeight = g_pVideoMode->Height();
    if (nWidth > 0 && nHeight > 0) {
      // Black where the renderer has nothing to read back.
      std::vector<uint8_t> pixels(size_t(nWidth) * size_t(nHeight) * 3, 0);
      g_pVideoMode->ReadFrameBuffer(0, 0, nWidth, nHeight, pixels.data(), kReadBGR888);
      g_pAVI->AppendMovieFrame(s_Movie.m_hAvi, pixels.data());
    }
  }
  // The sound of one frame: the mix, which is silent while nothing plays.
  const int nSampleFrames = int(std::lround(kMovieSampleRate / double(s_Movie.m_flFrameRate)));
  if (nFlags & (MOVIE_WAV | MOVIE_AVISOUND)) {
    std::vector<int16_t> samples(size_t(nSampleFrames) * 2, 0);
    S_MixMovieSamples(samples.data(), nSampleFrames);
    if (nFlags & MOVIE_WAV)
      SND_RecordMovieSamples(samples.data(), nSampleFrames);
    if (s_Movie.m_hAvi != AVIHANDLE_INVALID && g_pAVI && (nFlags & MOVIE_AVISOUND))
      g_pAVI->AppendMovieSound(s_Movie.m_hAvi, samples.data(), samples.size() * sizeof(int16_t));
  }
  ++s_Movie.m_Info.m_nCurrentFrame;
}

void CL_PaceMovieFrame() {
  const float flRate = host_framerate.GetFloat();
  if (!host_syncfps.GetBool() || flRate == 0.0f)
    return;
  const double now = Plat_FloatTime();
  const double elapsed = std::min(now - s_Movie.m_flLastPacedTime, 0.1);
  const double remaining = 1.0 / std::fabs(flRate) - elapsed;
  if (remaining > 0.0)
    Sys_Sleep(int(remaining * 1000.0));
  s_Movie.m_flLastPacedTime = Plat_FloatTime();
}
