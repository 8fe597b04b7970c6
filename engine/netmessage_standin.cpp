#include "netmessage_standin.h"

#include "basis1/bitbuf.h"

bool NetMsg_ReadPayload(bf_read &buffer, int nLengthBits, bf_read &payload) {
  const int nStart = buffer.GetNumBitsRead();
  if (buffer.IsOverflowed() || nLengthBits < 0 || buffer.GetNumBitsLeft() < nLengthBits) {
    buffer.SetOverflowFlag();
    payload.StartReading(nullptr, 0);
    return false;
  }
  // The payload reader ends with the payload, so a handler cannot read on
  // into the following messages or past the packet.
  const int nEnd = nStart + nLengthBits;
  payload.StartReading(buffer.GetBasePointer(), (nEnd + 7) >> 3, nStart, nEnd);
  return buffer.Seek(nEnd);
}

bool NetMsg_WritePayload(bf_write &buffer, const bf_write &payload) {
  return buffer.WriteBits(payload.GetBasePointer(), payload.GetNumBitsWritten());
}
