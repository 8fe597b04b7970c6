// The AVI and Bink video services. AVI writing stores uncompressed frames
// (24-bit bottom-up bitmaps) and 16-bit PCM sound in one RIFF file with an
// index; the headers are written first with room for the totals and
// rewritten when the movie is finished. Playback (Bink) decodes nothing yet.
#include "morvane_avi/imorvane_avi.h"
#include "avi_layout.h"

#include "appframework/baseappsystem.h"
#include "basis0/dbg.h"
#include "filesystem.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class CAviMovie {
public:
  CAviMovie(IFileSystem *pFileSystem, FileHandle_t hFile, const AviLayout &layout)
      : m_pFileSystem(pFileSystem), m_hFile(hFile), m_Layout(layout) {}
  ~CAviMovie() {
    if (m_hFile != FILESYSTEM_INVALID_HANDLE)
      m_pFileSystem->Close(m_hFile);
  }
  CAviMovie(const CAviMovie &) = delete;
  CAviMovie &operator=(const CAviMovie &) = delete;

  bool Begin() {
    const std::vector<uint8_t> header = m_Layout.Header(m_Totals);
    return Write(header.data(), header.size());
  }
  void AppendFrame(const uint8_t *pBGR) {
    m_Frame.resize(m_Layout.FrameBytes());
    m_Layout.FrameToBitmap(pBGR, m_Frame.data());
    if (AppendChunk(AviLayout::kVideoChunk, m_Frame.data(), m_Frame.size()))
      ++m_Totals.m_nFrames;
  }
  void AppendSound(const uint8_t *pData, size_t nBytes) {
    if (!m_Layout.HasSound() || nBytes == 0)
      return;
    if (AppendChunk(AviLayout::kSoundChunk, pData, nBytes))
      m_Totals.m_nSoundBytes += uint32_t(nBytes);
  }
  void Finish() {
    if (m_bFailed)
      return;
    const std::vector<uint8_t> index = AviLayout::Index(m_Index);
    Write(index.data(), index.size());
    m_Totals.m_nMoviBytes = m_nMoviBytes;
    m_Totals.m_nIndexBytes = uint32_t(index.size());
    const std::vector<uint8_t> header = m_Layout.Header(m_Totals);
    if (!m_bFailed && m_pFileSystem->Seek(m_hFile, 0, FILESYSTEM_SEEK_HEAD))
      Write(header.data(), header.size());
  }

private:
  bool Write(const void *pData, size_t nBytes) {
    if (m_bFailed || m_pFileSystem->Write(pData, int(nBytes), m_hFile) != int(nBytes))
      m_bFailed = true;
    return !m_bFailed;
  }
  bool AppendChunk(uint32_t fourcc, const uint8_t *pData, size_t nBytes) {
    const size_t nPadded = nBytes + (nBytes & 1);
    // A RIFF file counts its size in 32 bits; leave room for the index.
    if (m_bFailed || nBytes > AviLayout::kMaxFileBytes ||
        m_Layout.HeaderBytes() + m_nMoviBytes + 8 + nPadded + (m_Index.size() + 1) * 16 > AviLayout::kMaxFileBytes) {
      if (!m_bFull && !m_bFailed)
        Warning("AVI movie is full: later frames are not stored.\n");
      m_bFull = true;
      return false;
    }
    uint8_t chunk[8];
    AviLayout::Put32(chunk, fourcc);
    AviLayout::Put32(chunk + 4, uint32_t(nBytes));
    const uint8_t pad = 0;
    if (!Write(chunk, 8) || !Write(pData, nBytes) || (nPadded != nBytes && !Write(&pad, 1)))
      return false;
    // Offsets count from the "movi" list's type, four bytes into its data.
    m_Index.push_back({fourcc, 4 + m_nMoviBytes, uint32_t(nBytes)});
    m_nMoviBytes += uint32_t(8 + nPadded);
    return true;
  }

  IFileSystem *m_pFileSystem;
  FileHandle_t m_hFile;
  AviLayout m_Layout;
  AviLayout::Totals m_Totals;
  std::vector<AviLayout::IndexEntry> m_Index;
  std::vector<uint8_t> m_Frame;
  uint32_t m_nMoviBytes = 0;
  bool m_bFailed = false;
  bool m_bFull = false;
};

class CAvi final : public CBaseAppSystem<IAvi> {
public:
  bool Connect(CreateInterfaceFn factory) override {
    if (factory)
      m_pFileSystem = static_cast<IFileSystem *>(factory(FILESYSTEM_INTERFACE_VERSION, nullptr));
    return true;
  }
  void Disconnect() override {
    m_Movies.clear();
    m_pFileSystem = nullptr;
  }

  AVIHandle_t StartAVI(const AVIParams_t &params) override {
    AviLayout layout;
    if (!m_pFileSystem || !layout.Set(params))
      return AVIHANDLE_INVALID;
    std::string name(params.m_pFileName, strnlen(params.m_pFileName, sizeof(params.m_pFileName)));
    if (name.empty())
      return AVIHANDLE_INVALID;
    if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, ".avi") != 0)
      name += ".avi";
    const std::string pathID(params.m_pPathID, strnlen(params.m_pPathID, sizeof(params.m_pPathID)));
    FileHandle_t hFile = m_pFileSystem->Open(name.c_str(), "wb", pathID.empty() ? nullptr : pathID.c_str());
    if (hFile == FILESYSTEM_INVALID_HANDLE) {
      Warning("Unable to write AVI file %s\n", name.c_str());
      return AVIHANDLE_INVALID;
    }
    auto pMovie = std::make_unique<CAviMovie>(m_pFileSystem, hFile, layout);
    if (!pMovie->Begin())
      return AVIHANDLE_INVALID;
    for (size_t i = 0; i < m_Movies.size(); ++i) {
      if (!m_Movies[i]) {
        m_Movies[i] = std::move(pMovie);
        return AVIHandle_t(i);
      }
    }
    m_Movies.push_back(std::move(pMovie));
    return AVIHandle_t(m_Movies.size() - 1);
  }
  void FinishAVI(AVIHandle_t handle) override {
    if (CAviMovie *pMovie = Movie(handle)) {
      pMovie->Finish();
      m_Movies[size_t(handle)].reset();
    }
  }
  void AppendMovieSound(AVIHandle_t handle, const int16_t *pSamples, size_t nBytes) override {
    if (CAviMovie *pMovie = Movie(handle); pMovie && pSamples)
      pMovie->AppendSound(reinterpret_cast<const uint8_t *>(pSamples), nBytes);
  }
  void AppendMovieFrame(AVIHandle_t handle, const uint8_t *pBGR) override {
    if (CAviMovie *pMovie = Movie(handle); pMovie && pBGR)
      pMovie->AppendFrame(pBGR);
  }

private:
  CAviMovie *Movie(AVIHandle_t handle) {
    return handle >= 0 && size_t(handle) < m_Movies.size() ? m_Movies[size_t(handle)].get() : nullptr;
  }

  IFileSystem *m_pFileSystem = nullptr;
  std::vector<std::unique_ptr<CAviMovie>> m_Movies;
};

class CBik final : public CBaseAppSystem<IBik> {};

} // namespace

EXPOSE_SINGLE_INTERFACE(CAvi, IAvi, AVI_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CBik, IBik, BIK_INTERFACE_VERSION);
