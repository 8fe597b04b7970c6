// The bytes of an uncompressed AVI file: the header lists (main header, a
// video stream of 24-bit bottom-up bitmaps, an optional PCM sound stream)
// of one fixed size whatever the totals, frame conversion and the index.
// Little-endian throughout.
#pragma once

#include "morvane_avi/imorvane_avi.h"

#include <cstdint>
#include <cstring>
#include <vector>

constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

class AviLayout {
public:
  static constexpr uint32_t kVideoChunk = FourCC('0', '0', 'd', 'b');
  static constexpr uint32_t kSoundChunk = FourCC('0', '1', 'w', 'b');
  // Kept below 2 GB: the file system seeks with an int.
  static constexpr uint64_t kMaxFileBytes = 0x7FF00000u;
  static constexpr int kMaxDimension = 16384;

  struct Totals {
    uint32_t m_nFrames = 0;
    uint32_t m_nSoundBytes = 0;
    uint32_t m_nMoviBytes = 0; // the chunks in the "movi" list
    uint32_t m_nIndexBytes = 0;
  };
  struct IndexEntry {
    uint32_t m_nFourCC;
    uint32_t m_nOffset;
    uint32_t m_nBytes;
  };

  // False for a size or rate that makes no movie; sound needs 8 or 16 bits
  // and one or two channels, else the movie has none.
  bool Set(const AVIParams_t &params) {
    if (params.m_nWidth <= 0 || params.m_nHeight <= 0 || params.m_nWidth > kMaxDimension ||
        params.m_nHeight > kMaxDimension || params.m_nFrameRate <= 0 || params.m_nFrameScale <= 0)
      return false;
    m_nWidth = uint32_t(params.m_nWidth);
    m_nHeight = uint32_t(params.m_nHeight);
    m_nRate = uint32_t(params.m_nFrameRate);
    m_nScale = uint32_t(params.m_nFrameScale);
    m_bSound = params.m_nSampleRate > 0 && (params.m_nSampleBits == 8 || params.m_nSampleBits == 16) &&
               (params.m_nNumChannels == 1 || params.m_nNumChannels == 2);
    if (m_bSound) {
      m_nSampleRate = uint32_t(params.m_nSampleRate);
      m_nChannels = uint16_t(params.m_nNumChannels);
      m_nBits = uint16_t(params.m_nSampleBits);
    }
    return true;
  }
  bool HasSound() const { return m_bSound; }
  uint32_t RowBytes() const { return (m_nWidth * 3 + 3) & ~3u; }
  uint32_t FrameBytes() const { return RowBytes() * m_nHeight; }
  uint32_t BlockAlign() const { return uint32_t(m_nChannels) * m_nBits / 8; }
  uint32_t HeaderBytes() const { return uint32_t(Header(Totals{}).size()); }

  // Top-first rows in, bottom-first padded rows out.
  void FrameToBitmap(const uint8_t *pBGR, uint8_t *pOut) const {
    const uint32_t nRow = m_nWidth * 3;
    for (uint32_t y = 0; y < m_nHeight; ++y) {
      uint8_t *pDest = pOut + size_t(m_nHeight - 1 - y) * RowBytes();
      memcpy(pDest, pBGR + size_t(y) * nRow, nRow);
      memset(pDest + nRow, 0, RowBytes() - nRow);
    }
  }

  std::vector<uint8_t> Header(const Totals &totals) const {
    std::vector<uint8_t> out;
    const uint32_t nFrameBytes = FrameBytes();
    // Stream lists: video, then sound.
    std::vector<uint8_t> video;
    AppendChunkHeader(video, FourCC('s', 't', 'r', 'h'), 56);
    Append32(video, FourCC('v', 'i', 'd', 's'));
    Append32(video, FourCC('D', 'I', 'B', ' '));
    Append32(video, 0); // flags
    Append32(video, 0); // priority, language
    Append32(video, 0); // initial frames
    Append32(video, m_nScale);
    Append32(video, m_nRate);
    Append32(video, 0); // start
    Append32(video, totals.m_nFrames);
    Append32(video, nFrameBytes);
    Append32(video, 0xFFFFFFFFu); // quality: default
    Append32(video, nFrameBytes);
    Append16(video, 0);
    Append16(video, 0);
    Append16(video, uint16_t(m_nWidth));
    Append16(video, uint16_t(m_nHeight));
    AppendChunkHeader(video, FourCC('s', 't', 'r', 'f'), 40);
    Append32(video, 40);
    Append32(video, m_nWidth);
    Append32(video, m_nHeight); // positive: bottom row first
    Append16(video, 1);
    Append16(video, 24);
    Append32(video, 0); // uncompressed
    Append32(video, nFrameBytes);
    Append32(video, 0);
    Append32(video, 0);
    Append32(video, 0);
    Append32(video, 0);

    std::vector<uint8_t> sound;
    if (m_bSound) {
      const uint32_t nAlign = BlockAlign();
      AppendChunkHeader(sound, FourCC('s', 't', 'r', 'h'), 56);
      Append32(sound, FourCC('a', 'u', 'd', 's'));
      Append32(sound, 0);
      Append32(sound, 0);
      Append32(sound, 0);
      Append32(sound, 0);
      Append32(sound, nAlign);                 // scale: one sample frame
      Append32(sound, m_nSampleRate * nAlign); // rate: bytes per second
      Append32(sound, 0);
      Append32(sound, totals.m_nSoundBytes / nAlign);
      Append32(sound, m_nSampleRate * nAlign);
      Append32(sound, 0xFFFFFFFFu);
      Append32(sound, nAlign);
      for (int i = 0; i < 4; ++i)
        Append16(sound, 0);
      AppendChunkHeader(sound, FourCC('s', 't', 'r', 'f'), 18);
      Append16(sound, 1); // PCM
      Append16(sound, m_nChannels);
      Append32(sound, m_nSampleRate);
      Append32(sound, m_nSampleRate * nAlign);
      Append16(sound, uint16_t(nAlign));
      Append16(sound, m_nBits);
      Append16(sound, 0);
    }

    std::vector<uint8_t> hdrl;
    AppendChunkHeader(hdrl, FourCC('a', 'v', 'i', 'h'), 56);
    const uint64_t microSeconds = uint64_t(1000000) * m_nScale / m_nRate;
    Append32(hdrl, uint32_t(microSeconds));
    Append32(hdrl, uint32_t(uint64_t(nFrameBytes) * m_nRate / m_nScale + m_nSampleRate * BlockAlign()));
    Append32(hdrl, 0);
    Append32(hdrl, 0x10 | 0x100); // has an index, interleaved
    Append32(hdrl, totals.m_nFrames);
    Append32(hdrl, 0);
    Append32(hdrl, m_bSound ? 2 : 1);
    Append32(hdrl, nFrameBytes);
    Append32(hdrl, m_nWidth);
    Append32(hdrl, m_nHeight);
    for (int i = 0; i < 4; ++i)
      Append32(hdrl, 0);
    AppendList(hdrl, FourCC('s', 't', 'r', 'l'), video);
    if (m_bSound)
      AppendList(hdrl, FourCC('s', 't', 'r', 'l'), sound);

    std::vector<uint8_t> riffBody;
    AppendList(riffBody, FourCC('h', 'd', 'r', 'l'), hdrl);
    // The "movi" list's header; its chunks and the index follow in the file.
    Append32(riffBody, FourCC('L', 'I', 'S', 'T'));
    Append32(riffBody, 4 + totals.m_nMoviBytes);
    Append32(riffBody, FourCC('m', 'o', 'v', 'i'));

    Append32(out, FourCC('R', 'I', 'F', 'F'));
    Append32(out, uint32_t(4 + riffBody.size() + totals.m_nMoviBytes + totals.m_nIndexBytes));
    Append32(out, FourCC('A', 'V', 'I', ' '));
    out.insert(out.end(), riffBody.begin(), riffBody.end());
    return out;
  }

  static std::vector<uint8_t> Index(const std::vector<IndexEntry> &entries) {
    std::vector<uint8_t> out;
    AppendChunkHeader(out, FourCC('i', 'd', 'x', '1'), uint32_t(entries.size() * 16));
    for (const IndexEntry &entry : entries) {
      Append32(out, entry.m_nFourCC);
      Append32(out, 0x10); // key frame
      Append32(out, entry.m_nOffset);
      Append32(out, entry.m_nBytes);
    }
    return out;
  }

  static void Put32(uint8_t *p, uint32_t n) {
    p[0] = uint8_t(n);
    p[1] = uint8_t(n >> 8);
    p[2] = uint8_t(n >> 16);
    p[3] = uint8_t(n >> 24);
  }

private:
  static void Append16(std::vector<uint8_t> &out, uint16_t n) {
    out.push_back(uint8_t(n));
    out.push_back(uint8_t(n >> 8));
  }
  static void Append32(std::vector<uint8_t> &out, uint32_t n) {
    uint8_t bytes[4];
    Put32(bytes, n);
    out.insert(out.end(), bytes, bytes + 4);
  }
  static void AppendChunkHeader(std::vector<uint8_t> &out, uint32_t fourcc, uint32_t nBytes) {
    Append32(out, fourcc);
    Append32(out, nBytes);
  }
  static void AppendList(std::vector<uint8_t> &out, uint32_t type, const std::vector<uint8_t> &body) {
    Append32(out, FourCC('L', 'I', 'S', 'T'));
    Append32(out, uint32_t(4 + body.size()));
    Append32(out, type);
    out.insert(out.end(), body.begin(), body.end());
  }

  uint32_t m_nWidth = 0, m_nHeight = 0, m_nRate = 1, m_nScale = 1;
  bool m_bSound = false;
  uint32_t m_nSampleRate = 0;
  uint16_t m_nChannels = 0, m_nBits = 0;
};
