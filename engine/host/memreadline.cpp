#include "memreadline.h"

#include <cstring>

char *MemReadLine(const char *pMemFile, int nFileSize, int *nMemFileReadPos, char *pBuffer, int nBufSize) {
  if (!pMemFile || !pBuffer || !nMemFileReadPos || nBufSize < 2)
    return nullptr;
  const int pos = *nMemFileReadPos;
  if (pos < 0 || pos >= nFileSize)
    return nullptr;

  const int maxCopy = nFileSize - pos < nBufSize - 1 ? nFileSize - pos : nBufSize - 1;
  int count = 0;
  while (count < maxCopy) {
    const char c = pMemFile[pos + count++];
    if (c == '\n')
      break;
  }
  memcpy(pBuffer, pMemFile + pos, static_cast<size_t>(count));
  pBuffer[count] = '\0';
  *nMemFileReadPos = pos + count;
  return pBuffer;
}
