// Text helpers, whole-file reads and the server log.
#include "util/util.h"

#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"

#include "basis1/strtools.h"
#include "eiface.h"
#include "filesystem.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *UTIL_VarArgs(const char *format, ...) {
  static char s_buffer[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(s_buffer, sizeof(s_buffer), format, args);
  va_end(args);
  return s_buffer;
}

void UTIL_LogPrintf(const char *fmt, ...) {
  if (!IsServerLogEnabled() || !engine)
    return;
  char line[1024];
  va_list args;
  va_start(args, fmt);
  vsnprintf(line, sizeof(line), fmt, args);
  va_end(args);
  engine->LogPrint(line);
}

unsigned char *UTIL_LoadFileForMe(const char *filename, int *pLength) {
  if (pLength)
    *pLength = 0;
  if (!filesystem)
    return nullptr;
  FileHandle_t file = filesystem->Open(filename, "rb", "GAME");
  if (!file)
    return nullptr;
  const unsigned int size = filesystem->Size(file);
  // A file too large to index with an int is refused rather than truncated.
  if (size >= 0x7FFFFFFFu) {
    filesystem->Close(file);
    return nullptr;
  }
  auto *buffer = new unsigned char[size + 1];
  const int read = filesystem->Read(buffer, int(size), file);
  filesystem->Close(file);
  if (read != int(size)) {
    delete[] buffer;
    return nullptr;
  }
  buffer[size] = 0;
  if (pLength)
    *pLength = int(size);
  return buffer;
}

void UTIL_FreeFile(unsigned char *buffer) { delete[] buffer; }

const char *UTIL_CopyUntilSeparator(char *pOut, int outSize, const char *pText, char separator) {
  if (outSize > 0)
    pOut[0] = 0;
  if (!pText || !pText[0])
    return nullptr;
  int written = 0;
  while (*pText && *pText != separator) {
    // Text beyond the buffer is skipped, never written.
    if (written < outSize - 1)
      pOut[written++] = *pText;
    ++pText;
  }
  if (outSize > 0)
    pOut[written] = 0;
  return *pText == separator ? pText + 1 : pText;
}

void UTIL_CopyUntilHash(const char *pText, char *pOut, int outSize) {
  if (outSize <= 0)
    return;
  int written = 0;
  while (pText[written] && pText[written] != '#' && written < outSize - 1) {
    pOut[written] = pText[written];
    ++written;
  }
  pOut[written] = 0;
}

void UTIL_StringToFloatArray(float *pVector, int count, const char *pString) {
  char tempString[128];
  Q_strncpy(tempString, pString ? pString : "", sizeof(tempString));
  const char *pstr = tempString;
  int j = 0;
  for (; j < count; ++j) {
    pVector[j] = float(atof(pstr));
    // Past the blanks and control characters, then past the number itself.
    while (*pstr && static_cast<unsigned char>(*pstr) <= ' ')
      ++pstr;
    while (*pstr && static_cast<unsigned char>(*pstr) > ' ')
      ++pstr;
    if (!*pstr) {
      ++j;
      break;
    }
    ++pstr;
  }
  for (; j < count; ++j)
    pVector[j] = 0.0f;
}

void UTIL_StringToVector(float *pVector, const char *pString) {
  UTIL_StringToFloatArray(pVector, 3, pString);
}
