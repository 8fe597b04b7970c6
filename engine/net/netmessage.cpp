#include "netmessage.h"

#include "basis1/bitbuf.h"

char *NetMsg_ToStringBuffer() {
  static char s_text[NETMSG_TOSTRING_SIZE];
  return s_text;
}

bool NetMsg_ReadPayload(bf_read &buffer, int nLengthBits, bf_read &payload) {
  const int nStart = buffer.GetNumBitsRead();
  // Bits left goes negative once a read ran into the unused end of the last
  // byte; such a reader has no payload to give.
  if (buffer.IsOverflowed() || nLengthBits < 0 || buffer.GetNumBitsLeft() < nLengthBits) {
    buffer.SetOverflowFlag();
    payload.StartReading(nullptr, 0);
    return false;
  }
  const int nEnd = nStart + nLengthBits;
  payload.StartReading(buffer.GetBasePointer(), (nEnd + 7) >> 3, nStart, nEnd);
  payload.SetDebugName(buffer.GetDebugName());
  return buffer.Seek(nEnd);
}

bool NetMsg_WritePayload(bf_write &buffer, const bf_write &payload) {
  return buffer.WriteBits(payload.GetBasePointer(), payload.GetNumBitsWritten());
}
