// Line reading from a memory buffer, for text files read whole.
#pragma once

// Copies the next line of pMemFile (nFileSize bytes) from *nMemFileReadPos
// into pBuffer: up to and including the first '\n', at most nBufSize - 1
// bytes, ending with a 0 byte. A '\r' is copied like any other byte; a
// longer line comes back in pieces on the following calls. Moves the
// position past the copied bytes and returns pBuffer; null when the buffer
// or destination is missing, the position is at or past the end (or
// negative), or the destination holds fewer than two bytes.
char *MemReadLine(const char *pMemFile, int nFileSize, int *nMemFileReadPos, char *pBuffer, int nBufSize);
