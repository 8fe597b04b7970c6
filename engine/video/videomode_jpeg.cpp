// JPEG through libjpeg (API 62). The compressed bytes go into a CUtlBuffer
// through a destination of 4096-byte blocks from the compressor's
// per-image pool; libjpeg's fatal errors come back as a false result
// instead of ending the process.
#include "videomode_jpeg.h"

#include "basis1/utlbuffer.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

constexpr size_t kBlockSize = 4096;

struct BufferDestination_t {
  jpeg_destination_mgr m_Public; // first: libjpeg sees only this part
  CUtlBuffer *m_pOut;
  JOCTET *m_pBlock;
};

struct ErrorManager_t {
  jpeg_error_mgr m_Public; // first: libjpeg sees only this part
  jmp_buf m_Return;
};

void InitDestination(j_compress_ptr pInfo) {
  auto *pDest = reinterpret_cast<BufferDestination_t *>(pInfo->dest);
  pDest->m_pBlock = static_cast<JOCTET *>(
      (*pInfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(pInfo), JPOOL_IMAGE, kBlockSize));
  pDest->m_Public.next_output_byte = pDest->m_pBlock;
  pDest->m_Public.free_in_buffer = kBlockSize;
}

// A full block is appended whole.
boolean EmptyOutputBuffer(j_compress_ptr pInfo) {
  auto *pDest = reinterpret_cast<BufferDestination_t *>(pInfo->dest);
  pDest->m_pOut->Put(pDest->m_pBlock, int(kBlockSize));
  pDest->m_Public.next_output_byte = pDest->m_pBlock;
  pDest->m_Public.free_in_buffer = kBlockSize;
  return TRUE;
}

// At the end, the used part of the last block.
void TermDestination(j_compress_ptr pInfo) {
  auto *pDest = reinterpret_cast<BufferDestination_t *>(pInfo->dest);
  const size_t nUsed = kBlockSize - pDest->m_Public.free_in_buffer;
  if (nUsed)
    pDest->m_pOut->Put(pDest->m_pBlock, int(nUsed));
}

[[noreturn]] void ErrorExit(j_common_ptr pInfo) {
  longjmp(reinterpret_cast<ErrorManager_t *>(pInfo->err)->m_Return, 1);
}

void OutputMessage(j_common_ptr) {} // warnings stay quiet

// Kept free of objects with destructors: an encoder error jumps back into it.
bool Compress(const unsigned char *pPixels, int nWidth, int nHeight, int nQuality, CUtlBuffer *pOut) {
  jpeg_compress_struct info;
  ErrorManager_t errors;
  info.err = jpeg_std_error(&errors.m_Public);
  errors.m_Public.error_exit = ErrorExit;
  errors.m_Public.output_message = OutputMessage;
  if (setjmp(errors.m_Return)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  BufferDestination_t destination;
  destination.m_Public.init_destination = InitDestination;
  destination.m_Public.empty_output_buffer = EmptyOutputBuffer;
  destination.m_Public.term_destination = TermDestination;
  destination.m_pOut = pOut;
  destination.m_pBlock = nullptr;
  info.dest = &destination.m_Public;

  info.image_width = JDIMENSION(nWidth);
  info.image_height = JDIMENSION(nHeight);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, nQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t nRowBytes = size_t(nWidth) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pPixels + size_t(info.next_scanline) * nRowBytes);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

} // namespace

int ClampJPEGQuality(int nQuality) { return nQuality < 1 ? 1 : (nQuality > 100 ? 100 : nQuality); }

bool WriteJPEGImage(const unsigned char *pPixels, int nWidth, int nHeight, int nQuality, CUtlBuffer &out) {
  // JPEG keeps each size in 16 bits.
  if (!pPixels || nWidth <= 0 || nHeight <= 0 || nWidth > 65500 || nHeight > 65500)
    return false;
  return Compress(pPixels, nWidth, nHeight, ClampJPEGQuality(nQuality), &out) && out.IsValid();
}
