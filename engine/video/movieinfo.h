// What the movie-recording commands tell the video mode about the movie
// being recorded; the commands advance the frame number after each frame.
#pragma once

#include <cstdint>

enum MovieOutputFlags : int32_t {
  MovieOutputTGA = 1 << 0,
  MovieOutputAVI = 1 << 1,
  MovieOutputJPEG = 1 << 4, // the bits between concern sound
};

struct MovieInfoRecord {
  char m_szBaseName[256]; // empty: no movie is set
  int32_t m_nCurrentFrame;
  int32_t m_nOutputFlags;
  int32_t m_nJpegQuality;
};
