// Property codecs: for each property type, how a value is written to and read
// from an entity-state bit stream, compared, skipped and tested for zero
// while still encoded, and copied directly between the two libraries. The
// bit layouts are the wire format of entity state; the lossy number forms
// are the bit buffers' own.
#pragma once

#include "basis1/bitbuf.h"
#include "dt_recv.h"
#include "dt_send.h"

// One property being decoded into client memory.
class PropDecodeState {
public:
  RecvProxyArgs m_RecvProxyData; // m_pRecvProp null: read the value and drop it
  void *m_pStruct = nullptr;
  void *m_pOut = nullptr;
  const SendProp *m_pProp = nullptr;
  bf_read *m_pIn = nullptr;
  char m_TempStr[DT_MAX_STRING_BUFFERSIZE];
};

struct PropTypeCodec {
  void (*Encode)(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp, bf_write *pOut,
                 int objectID);
  void (*Decode)(PropDecodeState *pState);
  int (*CompareEncoded)(const SendProp *pProp, bf_read *p1, bf_read *p2);
  void (*CopyDirect)(const SendProp *pSendProp, const RecvProp *pRecvProp, const unsigned char *pSendBase,
                     unsigned char *pRecvBase, int objectID);
  const char *(*TypeName)();
  bool (*IsZero)(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp);
  void (*DecodeZero)(PropDecodeState *pState);
  bool (*IsEncodedZero)(const SendProp *pProp, bf_read *pIn);
  void (*Skip)(const SendProp *pProp, bf_read *pIn);
};

extern const PropTypeCodec g_PropTypeCodecs[DPT_NUMSendPropTypes];

// Reports the class name of an entity for the out-of-range warning; the
// server installs it, until then warnings say "[unknown]".
using DTEntityClassNameFn = const char *(*)(int objectID);
void DataTable_SetEntityClassNameFn(DTEntityClassNameFn fn);
