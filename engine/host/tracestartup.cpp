// The shutdown-function list.
#include "tracestartup.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "basis1/utlstring.h"
#include "basis1/utlvector.h"

namespace {

// Names are copied: a caller may pass text that does not outlive it.
struct TraceEntry {
  CUtlString m_InitName;
  CUtlString m_ShutdownName;
  int m_nCount;
  int m_nSequence;
};

struct TraceRow {
  int m_nCounter = 0;
  CUtlVector<TraceEntry *> m_Entries; // newest first
};

class CTraceList {
public:
  ~CTraceList() { ReportAndClear(); }

  bool ValidRow(int nRow) const { return nRow >= 0 && nRow < TRACE_ROWS; }

  void Init(const char *pInitName, const char *pShutdownName, int nRow) {
    TraceRow &row = m_Rows[nRow];
    row.m_Entries.InsertBefore(0, new TraceEntry{CUtlString(pInitName), CUtlString(pShutdownName), 1, row.m_nCounter++});
  }

  void Shutdown(const char *pShutdownName, int nRow) {
    TraceRow &row = m_Rows[nRow];
    if (row.m_nCounter == 0) {
      Msg("Mismatched shutdown function %s\n", pShutdownName);
      return;
    }
    for (int i = 0; i < row.m_Entries.Count(); ++i) {
      TraceEntry *pEntry = row.m_Entries[i];
      if (!Q_stricmp(pEntry->m_ShutdownName.Get(), pShutdownName)) {
        --pEntry->m_nCount;
        return;
      }
    }
    Msg("Shutdown function %s not in list!!!\n", pShutdownName);
  }

  void ReportAndClear() {
    for (TraceRow &row : m_Rows) {
      for (int i = 0; i < row.m_Entries.Count(); ++i) {
        TraceEntry *pEntry = row.m_Entries[i];
        if (pEntry->m_nCount != 0)
          Msg("Missing shutdown function for %s : %s\n", pEntry->m_InitName.Get(), pEntry->m_ShutdownName.Get());
        delete pEntry;
      }
      row.m_Entries.Purge();
    }
  }

private:
  TraceRow m_Rows[TRACE_ROWS];
};

CTraceList &TraceList() {
  static CTraceList s_List;
  return s_List;
}

} // namespace

void TraceInit(const char *pInitName, const char *pShutdownName, int nRow) {
  Assert(TraceList().ValidRow(nRow));
  if (TraceList().ValidRow(nRow))
    TraceList().Init(pInitName, pShutdownName, nRow);
  COM_TimestampedLog("%s", pInitName);
}

void TraceShutdown(const char *pShutdownName, int nRow) {
  Assert(TraceList().ValidRow(nRow));
  if (TraceList().ValidRow(nRow))
    TraceList().Shutdown(pShutdownName, nRow);
  COM_TimestampedLog("%s", pShutdownName);
}

void TraceReportAndClear() { TraceList().ReportAndClear(); }
