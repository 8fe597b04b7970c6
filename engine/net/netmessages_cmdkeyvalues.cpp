#include "netmessages_cmdkeyvalues.h"

#include "basis1/bitbuf.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "basis1/utlvector.h"

Base_CmdKeyValues::~Base_CmdKeyValues() {
  if (m_pKeyValues)
    m_pKeyValues->deleteThis();
}

bool Base_CmdKeyValues::WriteToBuffer(bf_write &buffer) {
  if (!m_pKeyValues)
    return false;
  CUtlBuffer bytes;
  bytes.ActivateByteSwapping(true);
  if (!m_pKeyValues->WriteAsBinary(bytes) || !bytes.IsValid())
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteLong(bytes.TellPut());
  buffer.WriteBytes(bytes.Base(), bytes.TellPut());
  return !buffer.IsOverflowed();
}

bool Base_CmdKeyValues::ReadFromBuffer(bf_read &buffer) {
  if (!m_pKeyValues)
    m_pKeyValues = new KeyValues("");
  m_pKeyValues->Clear();

  // The count is checked against what the packet still holds before any
  // memory is taken for it.
  const int32 nBytes = buffer.ReadLong();
  if (buffer.IsOverflowed() || nBytes < 0 || nBytes > buffer.GetNumBytesLeft()) {
    buffer.SetOverflowFlag();
    return false;
  }
  CUtlVector<uint8> data;
  data.SetCount(nBytes);
  if (nBytes > 0 && !buffer.ReadBytes(data.Base(), nBytes))
    return false;

  CUtlBuffer bytes(data.Base(), nBytes, CUtlBuffer::READ_ONLY);
  bytes.ActivateByteSwapping(true);
  return m_pKeyValues->ReadAsBinary(bytes);
}

const char *Base_CmdKeyValues::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: %s", GetName(),
             m_pKeyValues ? m_pKeyValues->GetName() : "<<null>>");
  return pText;
}
