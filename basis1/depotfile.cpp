#include "basis1/depotfile.h"

#include "depotlib/idepotlib.h"

bool CDepotFile::BeforeWrite() { return m_pDepot && m_pDepot->FileBeforeWrite(m_FileName.Get()); }

bool CDepotFile::AfterWrite() { return m_pDepot && m_pDepot->FileAfterWrite(m_FileName.Get()); }

bool CDepotFileFactory::SetDummyMode(bool bDummy) {
  const bool bPrevious = m_bDummyMode;
  m_bDummyMode = bDummy;
  return bPrevious;
}

CDepotFile *CDepotFileFactory::CreateFile(const char *pFileName) {
  if (m_bDummyMode)
    return new CDepotFile_Dummy(pFileName);
  return new CDepotFile(m_pDepot, pFileName);
}

void CDepotFileFactory::SetChangeListName(const char *pChangeListName) {
  if (!m_bDummyMode && m_pDepot)
    m_pDepot->SetChangeListName(pChangeListName);
}

namespace {
CDepotFileFactory s_DepotFileFactory;
}

CDepotFileFactory *g_pDepotFileFactory = &s_DepotFileFactory;
