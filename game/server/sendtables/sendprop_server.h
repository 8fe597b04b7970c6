// The server library's own property builders, thin forms of the general
// ones (sendtables/dt_send_builders.h) for its member types: booleans,
// entity handles, times, pooled strings and indexes sent plus one; and the
// proxies they use.
#pragma once

#include "sendtables/dt_send_builders.h"

// Bits of an entity handle on the wire: the edict index, then the low bits
// of the serial number; all set for no entity.
constexpr int NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS = 10;
constexpr int NUM_NETWORKED_EHANDLE_BITS = 11 + NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS;
constexpr int INVALID_NETWORKED_EHANDLE_VALUE = (1 << NUM_NETWORKED_EHANDLE_BITS) - 1;

// A CBaseHandle member as NUM_NETWORKED_EHANDLE_BITS: the index and serial
// of the entity it names, or the invalid value when it names none (or an
// entity without an edict, which no client can know).
void SendProxy_EntityHandle(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                            int iElement, int objectID);
// A string_t member as its text ("" for the empty one).
void SendProxy_StringT_To_String(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                                 int iElement, int objectID);
// A 32-bit integer member plus one (-1, "none", is sent as 0).
void SendProxy_IntAddOne(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                         int iElement, int objectID);

// One unsigned bit.
SendProp SendPropBool(const char *pVarName, int offset, int sizeofVar);
// An entity handle. The tables pass the handle's size in the flags position
// and leave the size out.
SendProp SendPropEHandle(const char *pVarName, int offset, int flags = 0, int sizeofVar = SIZEOF_IGNORE,
                         SendValueProxy proxyFn = SendProxy_EntityHandle);
// A time: the float's raw 32 bits.
SendProp SendPropTime(const char *pVarName, int offset, int sizeofVar);
// A pooled string, at most 511 characters of it.
SendProp SendPropStringT(const char *pVarName, int offset);
// An index that may be -1, sent unsigned plus one.
SendProp SendPropIntPlusOne(const char *pVarName, int offset, int sizeofVar, int nBits,
                            SendValueProxy proxyFn = SendProxy_IntAddOne);
// A 16-bit integer member plus one, as a 32-bit value.
void SendProxy_ShortAddOne(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                           int iElement, int objectID);
// A color32 member packed red first: (r << 24) | (g << 16) | (b << 8) | a.
void SendProxy_PackColor(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                         int iElement, int objectID);

// Recipient sets of data tables meant for one client slot (player index
// slot + 1) and the players linked to it by split screen: only them, or
// everybody else.
void SetRecipientsToPlayerAndLinked(ProxyRecipients *pRecipients, int iClientSlot);
void SetRecipientsToAllButPlayerAndLinked(ProxyRecipients *pRecipients, int iClientSlot);
// A data table sent only to the members of the entity's team; nothing
// (null) for an entity without a team.
void *SendProxy_TeamMembersTable(const SendProp *pProp, const void *pStruct, const void *pData,
                                 ProxyRecipients *pRecipients, int objectID);
