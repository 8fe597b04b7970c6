// The plugin menu message: a dialog kind and a key-values tree in the
// binary key-value form (numbers in this machine's little-endian order).
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "netmessages_svc.h"
#include "netmessages_svc_local.h"

#include <vector>

using namespace svcwire;

SVC_Menu::SVC_Menu(int type, const KeyValues *data) : m_Type(type) {
  if (data)
    m_MenuKeyValues = data->MakeCopy();
}

SVC_Menu::~SVC_Menu() {
  if (m_MenuKeyValues)
    m_MenuKeyValues->deleteThis();
}

bool SVC_Menu::WriteToBuffer(bf_write &buffer) {
  if (!m_MenuKeyValues)
    return false;
  CUtlBuffer data;
  if (!m_MenuKeyValues->WriteAsBinary(data))
    return false;
  m_iLength = data.TellPut();
  if (m_iLength > SVC_MENU_MAX_DATA) {
    ConMsg("Too much menu data (4096 bytes max)\n");
    return false;
  }
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteShort(m_Type);
  buffer.WriteWord(m_iLength);
  buffer.WriteBytes(data.Base(), m_iLength);
  return !buffer.IsOverflowed();
}

bool SVC_Menu::ReadFromBuffer(bf_read &buffer) {
  m_Type = buffer.ReadShort();
  m_iLength = buffer.ReadWord();
  if (!ReadOk(buffer) || m_iLength * 8 > buffer.GetNumBitsLeft())
    return false;
  std::vector<unsigned char> bytes(m_iLength);
  if (!buffer.ReadBytes(bytes.data(), m_iLength))
    return false;

  if (m_MenuKeyValues)
    m_MenuKeyValues->deleteThis();
  m_MenuKeyValues = new KeyValues("menu");
  CUtlBuffer data(bytes.data(), m_iLength, CUtlBuffer::READ_ONLY);
  return m_MenuKeyValues->ReadAsBinary(data);
}

const char *SVC_Menu::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: %i \"%s\" (len:%i)", GetName(), m_Type,
             m_MenuKeyValues ? m_MenuKeyValues->GetName() : "No KeyValues", m_iLength);
  return NetMsg_ToStringBuffer();
}
