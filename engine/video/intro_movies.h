// The movies played before the first frame: which list plays, the names in
// a list file, which names are skipped, how a held skip key is treated, and
// where a movie is drawn in the window. No video decoder is present, so
// every movie is skipped at once and the start-up never waits for one.
// Main thread.
#pragma once

#include "basis1/utlstring.h"
#include "basis1/utlvector.h"
#include "inputhub/buttoncode.h"

// The list file the start-up plays, or null when the command line cancels
// the movies. "-endgamevid" picks "media/EndGameVids.txt" and removes "+map"
// and "+load" from the command line; "-recapvid" picks
// "media/RecapVids.txt"; else "media/startupvids.txt". Without
// "media/HealthWarning.txt" and without either switch, "-dev", "-novid",
// "-allowdebug", "-console" or "-toconsole" cancel.
const char *IntroMovies_ChooseList();
// The movie names of a list file on the "GAME" search path: whitespace
// separated, quoted names may hold spaces, "//" comments skipped, each cut
// at 259 characters. A missing file gives none.
void IntroMovies_ReadList(const char *pListFile, CUtlVector<CUtlString> &names);
// False for an empty name and for one containing "RATINGBOARD" (any case).
bool IntroMovies_IsPlayable(const char *pMovieFile);

// Enter, space and escape skip a movie.
constexpr ButtonCode_t KEY_ENTER_SKIP = 64;
constexpr ButtonCode_t KEY_SPACE_SKIP = 65;
bool IsSkipKeyDown(bool (*pfnIsButtonDown)(ButtonCode_t));

// A skip key held when a movie starts does not skip it: the gate arms once
// every skip key is up, and then a skip key stops the movie.
class CMovieSkipGate {
public:
  explicit CMovieSkipGate(bool bSkipKeyDownAtStart) : m_bArmed(!bSkipKeyDownAtStart) {}
  // One poll of the keys; true when the movie stops.
  bool ShouldStop(bool bSkipKeyDown);

private:
  bool m_bArmed;
};

// Where a movie of frameWidth × frameHeight lands in a window of
// nWidth × nHeight: letter-boxed and centred, with the display's two aspect
// factors (1 and 1 on square pixels).
struct MovieRect_t {
  int x, y, w, h;
};
MovieRect_t IntroMovies_Letterbox(int nWidth, int nHeight, float flFactor1, float flFactor2, int nFrameWidth,
                                  int nFrameHeight);

// The main window's operations: choose the list and play it; play every
// movie of a list; play one movie (skipped without a video decoder).
void IntroMovies_PlayIntro();
void IntroMovies_PlayList(const char *pListFile, int nOption);
void IntroMovies_PlayMovie(const char *pMovieFile, int nOption);
