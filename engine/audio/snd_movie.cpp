// The movie's sound track: a 16-bit stereo PCM WAV file at 44100 Hz named
// for the movie, written as the mix arrives; its RIFF and data sizes are
// patched in when the movie ends.
#include "audio/sound.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstring>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBits = 16;
constexpr int kHeaderBytes = 44;
// The RIFF size is 32 bits and the file system seeks with an int.
constexpr uint32_t kMaxDataBytes = 0x7FF00000u - kHeaderBytes;

struct MovieWav {
  FileHandle_t hFile = FILESYSTEM_INVALID_HANDLE;
  uint32_t nDataBytes = 0;
} s_Wav;

void Put16(uint8_t *p, uint16_t n) {
  p[0] = uint8_t(n);
  p[1] = uint8_t(n >> 8);
}
void Put32(uint8_t *p, uint32_t n) {
  Put16(p, uint16_t(n));
  Put16(p + 2, uint16_t(n >> 16));
}

void WaveHeader(uint8_t *p, uint32_t nDataBytes) {
  const uint32_t nAlign = kChannels * kBits / 8;
  memcpy(p, "RIFF", 4);
  Put32(p + 4, 36 + nDataBytes);
  memcpy(p + 8, "WAVEfmt ", 8);
  Put32(p + 16, 16);
  Put16(p + 20, 1); // PCM
  Put16(p + 22, kChannels);
  Put32(p + 24, kSampleRate);
  Put32(p + 28, kSampleRate * nAlign);
  Put16(p + 32, uint16_t(nAlign));
  Put16(p + 34, kBits);
  memcpy(p + 36, "data", 4);
  Put32(p + 40, nDataBytes);
}

// Patches the sizes into the header of the file being written.
void WaveFixupTmpFile() {
  uint8_t header[kHeaderBytes];
  WaveHeader(header, s_Wav.nDataBytes);
  if (g_pFullFileSystem->Seek(s_Wav.hFile, 0, FILESYSTEM_SEEK_HEAD))
    g_pFullFileSystem->Write(header, kHeaderBytes, s_Wav.hFile);
}

} // namespace

void SND_MovieStart(const char *pMovieName, bool bWav) {
  if (ConVar *pSpeakers = g_pCVar ? g_pCVar->FindVar("snd_surround_speakers") : nullptr)
    pSpeakers->SetValue(2);
  if (!bWav || !pMovieName || !g_pFullFileSystem)
    return;
  SND_MovieEnd(true);
  char name[300];
  Q_snprintf(name, sizeof(name), "%s.wav", pMovieName);
  s_Wav.hFile = g_pFullFileSystem->Open(name, "wb", "MOD");
  s_Wav.nDataBytes = 0;
  if (s_Wav.hFile == FILESYSTEM_INVALID_HANDLE) {
    Warning("Unable to write movie sound file %s\n", name);
    return;
  }
  uint8_t header[kHeaderBytes];
  WaveHeader(header, 0);
  g_pFullFileSystem->Write(header, kHeaderBytes, s_Wav.hFile);
}

void SND_RecordMovieSamples(const int16_t *pSamples, int nSampleFrames) {
  if (s_Wav.hFile == FILESYSTEM_INVALID_HANDLE || !pSamples || nSampleFrames <= 0)
    return;
  const uint32_t nBytes = uint32_t(nSampleFrames) * kChannels * sizeof(int16_t);
  if (nBytes > kMaxDataBytes - s_Wav.nDataBytes)
    return;
  uint8_t bytes[4096];
  uint32_t nDone = 0;
  // Little-endian on disk, whatever the host.
  for (int i = 0; i < nSampleFrames * kChannels;) {
    uint32_t n = 0;
    for (; n + 2 <= sizeof(bytes) && i < nSampleFrames * kChannels; n += 2, ++i)
      Put16(bytes + n, uint16_t(pSamples[i]));
    if (g_pFullFileSystem->Write(bytes, int(n), s_Wav.hFile) != int(n))
      break;
    nDone += n;
  }
  s_Wav.nDataBytes += nDone;
}

void SND_MovieEnd(bool bWav) {
  if (!bWav || s_Wav.hFile == FILESYSTEM_INVALID_HANDLE)
    return;
  WaveFixupTmpFile();
  g_pFullFileSystem->Close(s_Wav.hFile);
  s_Wav.hFile = FILESYSTEM_INVALID_HANDLE;
  s_Wav.nDataBytes = 0;
}
