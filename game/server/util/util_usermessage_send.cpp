#include "util/usermessage_send.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "usermessages/usermessages.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "eiface.h"

#include <algorithm>

namespace {
// The engine's buffer of the message being written; null between messages.
bf_write *s_pUserMessageBuffer = nullptr;

bf_write &ActiveBuffer(const char *pWriter) {
  if (!s_pUserMessageBuffer)
    Error("%s called with no active message\n", pWriter);
  return *s_pUserMessageBuffer;
}
} // namespace

void UserMessageBegin(IRecipientFilter &filter, const char *pMessageName) {
  Assert(!s_pUserMessageBuffer);
  const int msgType = usermessages->LookupUserMessage(pMessageName);
  if (msgType == -1)
    Error("UserMessageBegin:  Unregistered message '%s'\n", pMessageName ? pMessageName : "");
  s_pUserMessageBuffer = engine->UserMessageBegin(&filter, msgType, pMessageName);
}

void EntityMessageBegin(CBaseEntity *pEntity, bool bReliable) {
  Assert(!s_pUserMessageBuffer);
  const int index = pEntity ? std::max(pEntity->entindex(), 0) : 0;
  s_pUserMessageBuffer =
      engine->EntityMessageBegin(index, pEntity ? pEntity->GetServerClass() : nullptr, bReliable);
}

void MessageEnd() {
  Assert(s_pUserMessageBuffer);
  engine->MessageEnd();
  s_pUserMessageBuffer = nullptr;
}

void WRITE_BYTE(int value) { ActiveBuffer("WRITE_BYTE").WriteUBitLong(uint32_t(value) & 0xFFu, 8); }
void WRITE_CHAR(int value) { ActiveBuffer("WRITE_CHAR").WriteChar(value); }
void WRITE_SHORT(int value) { ActiveBuffer("WRITE_SHORT").WriteUBitLong(uint32_t(value) & 0xFFFFu, 16); }
void WRITE_LONG(int32_t value) { ActiveBuffer("WriteLong").WriteUBitLong(uint32_t(value), 32); }
void WRITE_FLOAT(float value) { ActiveBuffer("WriteFloat").WriteFloat(value); }
void WRITE_STRING(const char *pText) { ActiveBuffer("WriteString").WriteString(pText ? pText : ""); }
void WRITE_VEC3COORD(const Vector &v) { ActiveBuffer("WriteVec3Coord").WriteBitVec3Coord(v); }
void WRITE_UBITLONG(unsigned int value, int numbits) {
  ActiveBuffer("WriteUBitLong").WriteUBitLong(value, numbits);
}
