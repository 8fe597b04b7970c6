// Remote console packet framing.
#include "rcon_framing.h"

#include <cstring>

void Rcon_AppendInt32(std::vector<uint8> &out, int32 value) {
  const uint32 u = uint32(value);
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8(u >> (8 * i)));
}

void Rcon_AppendText(std::vector<uint8> &out, const char *pText) {
  if (pText)
    out.insert(out.end(), pText, pText + std::strlen(pText));
  out.push_back(0);
}

std::vector<uint8> Rcon_Body(int32 id, int32 type, const char *pFirst, const char *pSecond) {
  std::vector<uint8> body;
  Rcon_AppendInt32(body, id);
  Rcon_AppendInt32(body, type);
  Rcon_AppendText(body, pFirst);
  Rcon_AppendText(body, pSecond);
  return body;
}

void Rcon_AppendPacket(std::vector<uint8> &out, const uint8 *pBody, int nSize) {
  Rcon_AppendInt32(out, nSize);
  if (nSize > 0)
    out.insert(out.end(), pBody, pBody + nSize);
}

bool Rcon_ReadInt32(const uint8 *pData, int nLength, int nOffset, int32 *pValue) {
  if (nOffset < 0 || nLength - nOffset < 4)
    return false;
  uint32 u = 0;
  for (int i = 0; i < 4; ++i)
    u |= uint32(pData[nOffset + i]) << (8 * i);
  *pValue = int32(u);
  return true;
}

bool Rcon_ReadText(const uint8 *pData, int nLength, int nOffset, int nLimit, std::string *pText, int *pNext) {
  if (nOffset < 0 || nOffset >= nLength)
    return false;
  const int nAvailable = nLength - nOffset;
  const int nScan = nAvailable < nLimit ? nAvailable : nLimit;
  const void *pZero = std::memchr(pData + nOffset, 0, size_t(nScan));
  if (!pZero)
    return false;
  const int nText = int(static_cast<const uint8 *>(pZero) - (pData + nOffset));
  pText->assign(reinterpret_cast<const char *>(pData + nOffset), size_t(nText));
  *pNext = nOffset + nText + 1;
  return true;
}

RconFrame_t Rcon_FrontPacket(const uint8 *pData, int nLength, int nMaxBody, int *pBodySize) {
  int32 size;
  if (!Rcon_ReadInt32(pData, nLength, 0, &size))
    return RconFrame_t::Incomplete;
  if (size > nMaxBody)
    return RconFrame_t::Oversized;
  if (size <= 0)
    return RconFrame_t::Empty;
  if (nLength - 4 < size)
    return RconFrame_t::Incomplete;
  *pBodySize = size;
  return RconFrame_t::Packet;
}
