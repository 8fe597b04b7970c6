// Entity state streams: (property index, value) pairs in ascending flat
// order, the indices as gaps, the values by the property codecs. One format
// serves packed entity states, baselines and deltas.
//
// Stream layout (written by CPropIndexWriter):
//   mode bit: 1 short gaps (when "sv_new_delta_bits" is set), 0 long gaps only;
//   per property: the gap d = index - previous - 1 (previous starts at -1),
//     then the value;
//     long form: one field of 7, 9, 11 or 14 bits: d's low 5 bits, a 2-bit
//       selector (d <= 31: 0, <= 127: 1, <= 511: 2, else 3), then d >> 5 in
//       0, 2, 4 or 7 bits;
//     short form: bit 1 for d = 0; else bit 0, then bit 1 and d in 3 bits
//       when d < 8, else bit 0 and the long form;
//   end: mode 1 the bits 0, 0 and the long form of 4095; mode 0 that long
//     form alone.
//
// Every operation keeps its state on the caller's stack and only reads the
// flattened tables, so entities may be encoded on several threads at once.
#pragma once

#include "basis1/bitbuf.h"
#include "basis1/utlvector.h"
#include "dt_recv.h"
#include "dt_send.h"

class CPropIndexWriter {
public:
  // Writes the mode bit; bShortForm defaults to "sv_new_delta_bits".
  explicit CPropIndexWriter(bf_write *pOut);
  CPropIndexWriter(bf_write *pOut, bool bShortForm);
  void WriteIndex(int index); // strictly above the last index written
  void Finish();              // the end marker

private:
  void WriteLong(uint32 d);
  bf_write *m_pOut;
  int m_iLastProp = -1;
  bool m_bShortForm;
};

class CPropIndexReader {
public:
  explicit CPropIndexReader(bf_read *pIn); // reads the mode bit; null reads nothing
  // The next index, or -1 at the end marker (and afterwards).
  int ReadNextIndex();
  bool IsFinished() const { return m_bFinished; }

private:
  uint32 ReadLong();
  bf_read *m_pIn;
  int m_iLastProp = -1;
  bool m_bFinished = false;
  bool m_bShortForm = false;
};

bool SendTable_Encode(const SendTable *pTable, const void *pStruct, bf_write *pOut, int objectID,
                      CUtlVector<ProxyRecipients> *pRecipients, bool bNonZeroOnly);
int SendTable_CalcDelta(const SendTable *pTable, const void *pFromState, int nFromBits, const void *pToState,
                        int nToBits, int *pDeltaProps, int nMaxDeltaProps, int objectID);
void SendTable_WritePropList(const SendTable *pTable, const void *pState, int nBits, bf_write *pOut,
                             int objectID, const int *pCheckProps, int nCheckProps);
int SendTable_WriteDelta(const SendTable *pTable, const void *pFromState, int nFromBits, const void *pToState,
                         int nToBits, int objectID, bf_write *pOut);

// Per client: drops the input properties whose sub-table a data-table proxy
// withholds from iClient, and adds the whole recorded range of every
// sub-table switched on for it since the old recipients.
int CullPropsFromProxies(const SendTable *pTable, const int *pStartProps, int nStartProps, int iClient,
                         const ProxyRecipients *pOldStateProxies, int nOldStateProxies,
                         const ProxyRecipients *pNewStateProxies, int nNewStateProxies, int *pOutProps,
                         int nMaxOutProps);

// Client side; the table needs its decoder (CreateDecoders). Streams come
// from outside: an index past the table or a bad length makes Decode return
// false and MergeDeltas raise a host error and return -1.
bool RecvTable_Decode(RecvTable *pTable, void *pStruct, bf_read *pIn, int objectID);
void RecvTable_DecodeZeros(RecvTable *pTable, void *pStruct, int objectID);
int RecvTable_MergeDeltas(RecvTable *pTable, bf_read *pOldState, bf_read *pNewState, bf_write *pOut,
                          int objectID, int *pChangedProps);
