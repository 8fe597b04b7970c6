// Choosing and reading the intro movie lists.
#include "intro_movies.h"

#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "basis1/characterset.h"
#include "filesystem.h"

#include <cmath>

namespace {

constexpr int kMaxMovieName = 260;
// A list file is a few names; anything larger is not one.
constexpr unsigned int kMaxListFileSize = 1 << 20;

// Options that mean a developer start without movies.
constexpr const char *kCancelOptions[] = {"-dev", "-novid", "-allowdebug", "-console", "-toconsole"};

bool LoadTextFile(const char *pFileName, CUtlBuffer &buffer) {
  if (!g_pFullFileSystem)
    return false;
  FileHandle_t file = g_pFullFileSystem->Open(pFileName, "rb", "GAME");
  if (!file)
    return false;
  const unsigned int nSize = g_pFullFileSystem->Size(file);
  bool bOk = nSize <= kMaxListFileSize;
  if (bOk && nSize > 0) {
    CUtlVector<char> bytes;
    bytes.SetCount(int(nSize));
    bOk = g_pFullFileSystem->Read(bytes.Base(), int(nSize), file) == int(nSize);
    if (bOk)
      buffer.Put(bytes.Base(), int(nSize));
  }
  g_pFullFileSystem->Close(file);
  return bOk;
}

} // namespace

const char *IntroMovies_ChooseList() {
  ICommandLine *pCommandLine = CommandLine();
  const bool bEndGame = pCommandLine->FindParm("-endgamevid") != 0;
  const bool bRecap = pCommandLine->FindParm("-recapvid") != 0;
  const bool bHealthWarning = g_pFullFileSystem && g_pFullFileSystem->FileExists("media/HealthWarning.txt");
  if (!bHealthWarning && !bEndGame && !bRecap) {
    for (const char *pOption : kCancelOptions)
      if (pCommandLine->FindParm(pOption))
        return nullptr;
  }
  if (bEndGame) {
    // No map may start after the end-game movies.
    pCommandLine->RemoveParm("+map");
    pCommandLine->RemoveParm("+load");
    return "media/EndGameVids.txt";
  }
  return bRecap ? "media/RecapVids.txt" : "media/startupvids.txt";
}

void IntroMovies_ReadList(const char *pListFile, CUtlVector<CUtlString> &names) {
  CUtlBuffer buffer(0, 0, CUtlBuffer::TEXT_BUFFER);
  if (!LoadTextFile(pListFile, buffer))
    return;
  characterset_t breaks;
  CharacterSetBuild(&breaks, "");
  char token[kMaxMovieName];
  while (buffer.ParseToken(&breaks, token, sizeof(token), true) >= 0) {
    token[sizeof(token) - 1] = '\0';
    names.AddToTail(token);
  }
}

bool IntroMovies_IsPlayable(const char *pMovieFile) {
  return pMovieFile && pMovieFile[0] && !Q_stristr(pMovieFile, "RATINGBOARD");
}

bool IsSkipKeyDown(bool (*pfnIsButtonDown)(ButtonCode_t)) {
  return pfnIsButtonDown &&
         (pfnIsButtonDown(KEY_ENTER_SKIP) || pfnIsButtonDown(KEY_SPACE_SKIP) || pfnIsButtonDown(KEY_ESCAPE));
}

bool CMovieSkipGate::ShouldStop(bool bSkipKeyDown) {
  if (!m_bArmed) {
    m_bArmed = !bSkipKeyDown;
    return false;
  }
  return bSkipKeyDown;
}

MovieRect_t IntroMovies_Letterbox(int nWidth, int nHeight, float flFactor1, float flFactor2, int nFrameWidth,
                                  int nFrameHeight) {
  MovieRect_t rect = {0, 0, nWidth, nHeight};
  if (nWidth <= 0 || nHeight <= 0 || nFrameWidth <= 0 || nFrameHeight <= 0 || flFactor2 <= 0.0f)
    return rect;
  const float flWindowAspect = float(nWidth) / float(nHeight) * flFactor1;
  const float flMovieAspect = float(nFrameWidth) / float(nFrameHeight);
  if (flMovieAspect > flWindowAspect)
    rect.h = int(floorf(float(nWidth) / flFactor2 / flMovieAspect));
  else if (flMovieAspect < flWindowAspect)
    rect.w = int(floorf(float(nHeight) * flMovieAspect * flFactor2));
  rect.x = int(floorf(float(nWidth - rect.w) * 0.5f));
  rect.y = int(floorf(float(nHeight - rect.h) * 0.5f));
  return rect;
}

void IntroMovies_PlayIntro() {
  // No video decoder: there is no full-screen settle wait and no sound
  // device to hand over; the list is still chosen (and "-endgamevid" still
  // clears the map options) and walked.
  if (const char *pList = IntroMovies_ChooseList())
    IntroMovies_PlayList(pList, 0);
}

void IntroMovies_PlayList(const char *pListFile, int nOption) {
  CUtlVector<CUtlString> names;
  IntroMovies_ReadList(pListFile, names);
  for (const CUtlString &name : names)
    IntroMovies_PlayMovie(name.Get(), nOption);
}

// The video interface ("VBik001") decodes nothing yet, so every playable
// movie ends before its first frame.
void IntroMovies_PlayMovie(const char *pMovieFile, int) {
  if (!IntroMovies_IsPlayable(pMovieFile))
    return;
}
