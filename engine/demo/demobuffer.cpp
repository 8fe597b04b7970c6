// The disk demo buffer: a file-backed stream buffer opened through the
// engine's file system (plain stdio when no file system is connected, as in
// tools and tests).
#include "demo/demofile.h"

#include "basis1/interface_connect.h"
#include "basis1/utlstreambuffer.h"
#include "filesystem.h"

namespace {

// A file still open when the file system has gone (the recorder's sign-on
// file at exit) is left to the process's end: there is nothing to close it
// through.
void *FsOpen(const char *pFileName, const char *pMode, int, const char *pPathID) {
  return g_pFullFileSystem ? g_pFullFileSystem->Open(pFileName, pMode, pPathID) : nullptr;
}
void FsClose(void *file) {
  if (g_pFullFileSystem)
    g_pFullFileSystem->Close(file);
}
int FsRead(void *pOutput, int size, void *file) {
  return g_pFullFileSystem ? g_pFullFileSystem->Read(pOutput, size, file) : 0;
}
int FsWrite(const void *pInput, int size, void *file) {
  return g_pFullFileSystem ? g_pFullFileSystem->Write(pInput, size, file) : 0;
}
void FsSeek(void *file, int position) {
  if (g_pFullFileSystem)
    g_pFullFileSystem->Seek(file, position, FILESYSTEM_SEEK_HEAD);
}
unsigned int FsSize(void *file) { return g_pFullFileSystem ? g_pFullFileSystem->Size(file) : 0; }

const StreamBufferFileIO_t kFileSystemIO = {FsOpen, FsClose, FsRead, FsWrite, FsSeek, FsSize};

class CDiskDemoBuffer final : public IDemoBuffer {
public:
  bool Init(const DemoBufferInitParams_t &params) override {
    const auto *pStream = dynamic_cast<const StreamDemoBufferInitParams_t *>(&params);
    if (!pStream || !pStream->pFilename)
      return false;
    // The stream reaches files through the engine's search paths.
    SetStreamBufferFileIO(g_pFullFileSystem ? &kFileSystemIO : nullptr);
    m_Buffer.Open(pStream->pFilename, pStream->pszPath, pStream->nFlags, pStream->nOpenFileFlags);
    return m_Buffer.IsOpen() && m_Buffer.IsValid();
  }
  bool IsInitialized() const override { return m_Buffer.IsOpen(); }
  bool IsValid() const override { return m_Buffer.IsValid(); }
  void WriteHeader(const void *pData, int nBytes) override {
    m_Buffer.SeekPut(CUtlBuffer::SEEK_HEAD, 0);
    m_Buffer.Put(pData, nBytes);
  }
  void SeekPut(bool bAbsolute, int nOffset) override {
    m_Buffer.SeekPut(bAbsolute ? CUtlBuffer::SEEK_HEAD : CUtlBuffer::SEEK_CURRENT, nOffset);
  }
  void SeekGet(bool bAbsolute, int nOffset) override {
    m_Buffer.SeekGet(bAbsolute ? CUtlBuffer::SEEK_HEAD : CUtlBuffer::SEEK_CURRENT, nOffset);
  }
  int TellPut() const override { return m_Buffer.TellPut(); }
  int TellGet() const override { return m_Buffer.TellGet(); }
  int TellMaxPut() const override { return m_Buffer.TellMaxPut(); }
  int GetBytesRemaining() const override { return m_Buffer.GetBytesRemaining(); }
  signed char GetChar() override { return m_Buffer.GetChar(); }
  unsigned char GetUnsignedChar() override { return m_Buffer.GetUnsignedChar(); }
  int GetInt() override { return m_Buffer.GetInt(); }
  void Get(void *pData, int nBytes) override { m_Buffer.Get(pData, nBytes); }
  void PutChar(signed char c) override { m_Buffer.PutChar(c); }
  void PutUnsignedChar(unsigned char c) override { m_Buffer.PutUnsignedChar(c); }
  void PutInt(int n) override { m_Buffer.PutInt(n); }
  void Put(const void *pData, int nBytes) override { m_Buffer.Put(pData, nBytes); }

private:
  CUtlStreamBuffer m_Buffer;
};

} // namespace

std::unique_ptr<IDemoBuffer> CreateDemoBuffer(const DemoBufferInitParams_t &params) {
  auto pBuffer = std::make_unique<CDiskDemoBuffer>();
  if (!pBuffer->Init(params))
    return nullptr;
  return pBuffer;
}
