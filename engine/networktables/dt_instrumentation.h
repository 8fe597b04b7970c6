// Data-table instrumentation, on with -dti: send-table totals at server
// start, and on the client per-property decode counts and bit costs written
// as a comma-separated file ("dti_flush", and when the statistics stop).
// Main thread, with the client's entity decoding.
#pragma once

#include "basis1/utlvector.h"

class CRecvTableDecoder;

struct ClientPropStats {
  char m_Name[256] = {};
  int m_nDecodes = 0;
  int m_nTotalBits = 0;
  int m_nTotalIndexBits = 0;
  int m_iFlatProp = 0;
};

struct ClientTableStats {
  char *m_pName = nullptr;
  CUtlVector<ClientPropStats> m_Props;
  bool m_bHasData = false;
};

// Where the client's short level name comes from (the client state); "" until set.
void DTI_SetLevelNameSource(const char *(*fn)());

void ClientDTI_Start();
void ClientDTI_Stop();
bool ClientDTI_IsStarted();
const char *ClientDTI_GetFileName(); // null unless started
void ClientDTI_HookTable(CRecvTableDecoder *pDecoder);
void DTI_RecordDecode(const CRecvTableDecoder *pDecoder, int iProp, int nValueBits, int nIndexBits);
void DTI_WriteClientStats();
void DTI_PrintSendTableStats();
