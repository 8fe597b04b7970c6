// Data-table statistics.
#include "dt_instrumentation.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "dt.h"
#include "dt_recv_eng.h"
#include "filesystem.h"

#include <algorithm>
#include <cstdarg>
#include <ctime>

namespace {

struct ClientStatsState {
  bool m_bStarted = false;
  char *m_pFileName = nullptr;
  CUtlVector<ClientTableStats *> m_Tables;
};
ClientStatsState g_ClientStats;

const char *NoLevelName() { return ""; }
const char *(*g_LevelNameFn)() = NoLevelName;

char *CopyString(const char *p) {
  const size_t n = strlen(p);
  char *pCopy = new char[n + 1];
  memcpy(pCopy, p, n + 1);
  return pCopy;
}

void WriteText(FileHandle_t file, const char *pFmt, ...) FMTFUNC(2, 3);
void WriteText(FileHandle_t file, const char *pFmt, ...) {
  char line[1024];
  va_list args;
  va_start(args, pFmt);
  const int len = Q_vsnprintf(line, sizeof(line), pFmt, args);
  va_end(args);
  g_pFullFileSystem->Write(line, std::min(len, int(sizeof(line)) - 1), file);
}

} // namespace

void DTI_SetLevelNameSource(const char *(*fn)()) { g_LevelNameFn = fn ? fn : NoLevelName; }

void ClientDTI_Start() {
  if (g_ClientStats.m_bStarted || !CommandLine()->FindParm("-dti"))
    return;
  g_ClientStats.m_bStarted = true;
  const time_t now = time(nullptr);
  tm local;
  localtime_r(&now, &local);
  char name[512];
  Q_snprintf(name, sizeof(name), "dti_client_%s_%02d%02d%02d-%02d%02d%02d.csv", g_LevelNameFn(),
             local.tm_year % 100, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  g_ClientStats.m_pFileName = CopyString(name);
}

void ClientDTI_Stop() {
  if (!g_ClientStats.m_bStarted)
    return;
  DTI_WriteClientStats();
  for (ClientTableStats *pTable : g_ClientStats.m_Tables) {
    delete[] pTable->m_pName;
    delete pTable;
  }
  g_ClientStats.m_Tables.Purge();
  delete[] g_ClientStats.m_pFileName;
  g_ClientStats.m_pFileName = nullptr;
  g_ClientStats.m_bStarted = false;
}

bool ClientDTI_IsStarted() { return g_ClientStats.m_bStarted; }
const char *ClientDTI_GetFileName() { return g_ClientStats.m_pFileName; }

void ClientDTI_HookTable(CRecvTableDecoder *pDecoder) {
  if (!g_ClientStats.m_bStarted)
    return;
  auto *pStats = new ClientTableStats;
  pStats->m_pName = CopyString(pDecoder->GetName());
  pStats->m_Props.SetCount(pDecoder->GetNumProps());
  for (int i = 0; i < pDecoder->GetNumProps(); ++i) {
    const SendProp *pProp = pDecoder->GetSendProp(i);
    ClientPropStats &prop = pStats->m_Props[i];
    prop = ClientPropStats{};
    const char *pName = pProp->m_pVarName ? pProp->m_pVarName : "";
    if (pProp->m_pParentArrayPropName)
      Q_snprintf(prop.m_Name, sizeof(prop.m_Name), "%s:%s", pProp->m_pParentArrayPropName, pName);
    else
      Q_snprintf(prop.m_Name, sizeof(prop.m_Name), "%s", pName);
  }
  g_ClientStats.m_Tables.AddToTail(pStats);
  pDecoder->m_pStats = pStats;
}

void DTI_RecordDecode(const CRecvTableDecoder *pDecoder, int iProp, int nValueBits, int nIndexBits) {
  ClientTableStats *pStats = pDecoder->m_pStats;
  if (!pStats || iProp < 0 || iProp >= pStats->m_Props.Count())
    return;
  ClientPropStats &prop = pStats->m_Props[iProp];
  ++prop.m_nDecodes;
  prop.m_nTotalBits += nValueBits;
  prop.m_nTotalIndexBits += nIndexBits;
  prop.m_iFlatProp = iProp;
  pStats->m_bHasData = true;
}

void DTI_WriteClientStats() {
  if (!g_ClientStats.m_bStarted || !g_pFullFileSystem)
    return;
  FileHandle_t file = g_pFullFileSystem->Open(g_ClientStats.m_pFileName, "wt");
  if (!file)
    return;
  WriteText(file,
            "Class,Prop,Decode Count,Total Bits,Avg Bits,Total Index Bits,Avg Index Bits,Flat prop index,"
            "=SUM(D:D)\n");
  int row = 2;
  for (const ClientTableStats *pTable : g_ClientStats.m_Tables) {
    if (!pTable->m_bHasData)
      continue;
    for (const ClientPropStats &prop : pTable->m_Props) {
      if (!prop.m_nDecodes)
        continue;
      WriteText(file, "%s,%s,%d,%d,%.3f,%d,%.3f,%d,=D%d/I$1\n", pTable->m_pName, prop.m_Name, prop.m_nDecodes,
                prop.m_nTotalBits, double(prop.m_nTotalBits) / prop.m_nDecodes, prop.m_nTotalIndexBits,
                double(prop.m_nTotalIndexBits) / prop.m_nDecodes, prop.m_iFlatProp, row);
      ++row;
    }
  }
  g_pFullFileSystem->Close(file);
  Msg("DTI: wrote client stats into %s.\n", g_ClientStats.m_pFileName);
}

void DTI_PrintSendTableStats() {
  int nProps = 0, nFlat = 0, nExcludes = 0;
  int byType[DPT_NUMSendPropTypes] = {};
  const int nTables = SendTable_GetNumRegistered();
  for (int t = 0; t < nTables; ++t) {
    const SendTable *pTable = SendTable_GetRegistered(t);
    nProps += pTable->m_nProps;
    nFlat += pTable->m_pPrecalc ? pTable->m_pPrecalc->GetNumProps() : 0;
    for (int i = 0; i < pTable->m_nProps; ++i) {
      const SendProp *pProp = pTable->GetProp(i);
      if (pProp->IsExcludeProp())
        ++nExcludes;
      else if (!pProp->IsInsideArray() && pProp->m_Type >= 0 && pProp->m_Type < DPT_NUMSendPropTypes)
        ++byType[pProp->m_Type];
    }
  }
  Msg("Total Send Table stats\n");
  Msg("Send Tables   : %i\n", nTables);
  Msg("Send Props    : %i\n", nProps);
  Msg("Flat Props    : %i\n", nFlat);
  Msg("Int Props     : %i\n", byType[DPT_Int]);
  Msg("Float Props   : %i\n", byType[DPT_Float]);
  Msg("Vector Props  : %i\n", byType[DPT_Vector]);
  Msg("VectorXY Props: %i\n", byType[DPT_VectorXY]);
  Msg("String Props  : %i\n", byType[DPT_String]);
  Msg("Array Props   : %i\n", byType[DPT_Array]);
  Msg("Table Props   : %i\n", byType[DPT_DataTable]);
  Msg("Exclu Props   : %i\n", nExcludes);
}
