// CRC-32 checksums of files and tables. The values cross the network and are
// compared between peers, so this is exactly the published CRC-32 (ISO-HDLC,
// IEEE 802.3): reflected polynomial 0xEDB88320, initial value all ones, final
// inversion. The running value is the caller's, so any thread may checksum.
#pragma once

#include "basis0/platform.h"

using CRC32_t = uint32;

// A checksum is Init, any number of ProcessBuffer calls over the data in
// pieces, then Final.
void CRC32_Init(CRC32_t *pulCRC);
void CRC32_ProcessBuffer(CRC32_t *pulCRC, const void *pBuffer, int nBuffer);
CRC32_t CRC32_Final(CRC32_t pulCRC);
