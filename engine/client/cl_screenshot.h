// Screenshots and movie recording. Commands only record a request; the
// capture happens once per rendered frame in CL_TakeScreenshot, which the
// screen update calls after the frame is drawn. The image files themselves
// are the video mode's. One engine-wide request and one movie; main thread.
#pragma once

// Flag bits of a movie.
enum MovieFlags : int {
  MOVIE_TGA = 0x1,
  MOVIE_AVI = 0x2,
  MOVIE_WAV = 0x4,
  MOVIE_AVISOUND = 0x8,
  MOVIE_JPEG = 0x10,
};

// A TGA screenshot; without a name the value of "cl_screenshotname" when set,
// else automatic numbering. Clears the dev-shots sub-folder.
void CL_RequestScreenshot(const char *pName);
// A JPEG screenshot at a quality clamped to 1..100; nothing during demo
// playback unless "cl_playback_screenshots" is set.
void CL_RequestJpegScreenshot(const char *pName, int nQuality);
// The dev-shots mode's sub-folder of "screenshots/<map>/"; setting one
// restarts the automatic numbering at 0.
void CL_SetScreenshotSubFolder(const char *pSubFolder);
// A full target path that overrides the next screenshot's name (the server's
// remote access, answering a remote console).
void CL_SetScreenshotTargetPath(const char *pPath);
bool CL_IsScreenshotPending();

bool CL_IsMovieActive();
// Sets "host_framerate" to the movie's rate until the movie finishes.
void CL_BeginMovie(const char *pName, int nFlags, int nWidth, int nHeight, float flFrameRate,
                   int nJpegQuality);
void CL_FinishMovie();

// The AVI frame rate as a ratio: whole rates over 1, NTSC-style rates over
// 1001, anything else over 1000.
void CL_MovieFrameRateRatio(float flFrameRate, int *pNumerator, int *pDenominator);

// The movie's share of the frame step: the frame's files, then the pacing.
void CL_WriteMovieFrame();
void CL_PaceMovieFrame();

// The per-frame step: writes a pending screenshot and the movie's frame and
// paces real time with "host_syncfps".
void CL_TakeScreenshot();
