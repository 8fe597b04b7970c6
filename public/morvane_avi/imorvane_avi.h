// morvane_avi: the AVI and Bink video services (video materials, AVI
// writing). Application systems; their operations are added as the engine
// comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#include <cstddef>
#include <cstdint>

#define AVI_INTERFACE_VERSION "VAvi001"
#define BIK_INTERFACE_VERSION "VBik001"

using AVIHandle_t = int;
constexpr AVIHandle_t AVIHANDLE_INVALID = -1;

// A movie to write: the file (under the search path), the frame rate as
// m_nFrameRate / m_nFrameScale frames per second, the frame size and the
// sound track's format.
struct AVIParams_t {
  char m_pFileName[256] = {};
  char m_pPathID[256] = {};
  int m_nFrameRate = 0;
  int m_nFrameScale = 1;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nSampleRate = 0;
  int m_nSampleBits = 0;
  int m_nNumChannels = 0;
  // Ask the user for a codec; frames are stored uncompressed here, so there
  // is nothing to ask.
  bool m_bGetCodecFromUser = false;
};

class IAvi : public IAppSystem {
public:
  // AVIHANDLE_INVALID when the file cannot be written or the parameters
  // make no movie.
  virtual AVIHandle_t StartAVI(const AVIParams_t &params) = 0;
  // Completes the headers and the index, and closes the file.
  virtual void FinishAVI(AVIHandle_t handle) = 0;
  // Interleaved samples in the sound track's format.
  virtual void AppendMovieSound(AVIHandle_t handle, const int16_t *pSamples, size_t nBytes) = 0;
  // One frame, rows top first, blue-green-red bytes, m_nWidth by m_nHeight.
  virtual void AppendMovieFrame(AVIHandle_t handle, const uint8_t *pBGR) = 0;
};

class IBik : public IAppSystem {};
