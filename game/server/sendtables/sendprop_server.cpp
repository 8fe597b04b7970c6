// The server library's own property builders and their proxies.
#include "sendtables/sendprop_server.h"

#include "basehandle.h"
#include "string_t.h"

#include <cstring>

void SendProxy_EntityHandle(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  CBaseHandle handle;
  memcpy(&handle, pData, sizeof(handle));
  // Only an edict's entity has an index a client can resolve.
  if (handle.Get() && handle.GetEntryIndex() < MAX_EDICTS) {
    const int serial = handle.GetSerialNumber() & ((1 << NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS) - 1);
    pOut->m_Int = handle.GetEntryIndex() | (serial << MAX_EDICT_BITS);
  } else {
    pOut->m_Int = INVALID_NETWORKED_EHANDLE_VALUE;
  }
}

void SendProxy_StringT_To_String(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  string_t text;
  memcpy(&text, pData, sizeof(text));
  pOut->m_pString = STRING(text);
}

void SendProxy_IntAddOne(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  int32 value;
  memcpy(&value, pData, sizeof(value));
  pOut->m_Int = int32(uint32(value) + 1);
}

SendProp SendPropBool(const char *pVarName, int offset, int sizeofVar) {
  return SendPropInt(pVarName, offset, sizeofVar, 1, SPROP_UNSIGNED);
}

SendProp SendPropEHandle(const char *pVarName, int offset, int flags, int sizeofVar, SendValueProxy proxyFn) {
  return SendPropInt(pVarName, offset, sizeofVar, NUM_NETWORKED_EHANDLE_BITS, flags | SPROP_UNSIGNED, proxyFn,
                     DT_DEFAULT_PRIORITY);
}

SendProp SendPropTime(const char *pVarName, int offset, int sizeofVar) {
  return SendPropFloat(pVarName, offset, sizeofVar, -1, SPROP_RAWBITS, 0.0f, SENDPROP_HIGH_DEFAULT,
                       SendProxy_FloatToFloat, DT_DEFAULT_PRIORITY);
}

SendProp SendPropStringT(const char *pVarName, int offset) {
  return SendPropString(pVarName, offset, DT_MAX_STRING_BUFFERSIZE, 0, SendProxy_StringT_To_String,
                        DT_DEFAULT_PRIORITY);
}

SendProp SendPropIntPlusOne(const char *pVarName, int offset, int sizeofVar, int nBits, SendValueProxy proxyFn) {
  return SendPropInt(pVarName, offset, sizeofVar, nBits, SPROP_UNSIGNED, proxyFn, DT_DEFAULT_PRIORITY);
}
