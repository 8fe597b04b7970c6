#include "netmessages_svc_local.h"

namespace svcwire {

bool ReadOk(const bf_read &buffer) { return !buffer.IsOverflowed() && buffer.GetNumBitsLeft() >= 0; }

bool ReadPayload(bf_read &buffer, int nBits, bf_read &payload) {
  payload = bf_read();
  if (!ReadOk(buffer) || nBits < 0 || nBits > buffer.GetNumBitsLeft())
    return false;
  // The payload reader ends with the payload: its byte count stops at the
  // byte holding the last payload bit, so the handler cannot read the
  // messages behind it or past the packet.
  const int iStart = buffer.GetNumBitsRead();
  const int iEnd = iStart + nBits;
  payload.StartReading(buffer.GetBasePointer(), BitsToBytes(iEnd), iStart, iEnd);
  return buffer.Seek(iEnd);
}

bool PayloadFits(const bf_write &payload, int nMaxBits) {
  return !payload.IsOverflowed() && payload.GetNumBitsWritten() <= nMaxBits;
}

bool WritePayload(bf_write &buffer, const bf_write &payload) {
  return buffer.WriteBits(payload.GetBasePointer(), payload.GetNumBitsWritten()) && !buffer.IsOverflowed();
}

} // namespace svcwire
