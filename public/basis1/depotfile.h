// Depot file objects: a tool that writes a file kept under version control
// wraps the write in BeforeWrite and AfterWrite, which hand the file's name
// to the version-control module ("VDepot002"). In dummy mode the factory
// hands out objects that do nothing, so tools need no second code path when
// the module is absent. Main thread only.
#pragma once

#include "basis1/utlstring.h"

class IDepot;

class CDepotFile {
public:
  CDepotFile(IDepot *pDepot, const char *pFileName) : m_pDepot(pDepot), m_FileName(pFileName) {}
  virtual ~CDepotFile() = default;
  CDepotFile(const CDepotFile &) = delete;
  CDepotFile &operator=(const CDepotFile &) = delete;

  // The module's answer; false when no module is connected.
  virtual bool BeforeWrite();
  virtual bool AfterWrite();

  const char *GetFileName() const { return m_FileName.Get(); }

private:
  IDepot *m_pDepot;
  CUtlString m_FileName;
};

class CDepotFile_Dummy final : public CDepotFile {
public:
  explicit CDepotFile_Dummy(const char *pFileName) : CDepotFile(nullptr, pFileName) {}
  bool BeforeWrite() override { return true; }
  bool AfterWrite() override { return true; }
};

class CDepotFileFactory {
public:
  // The version-control module the files talk to; null disconnects it.
  void SetDepot(IDepot *pDepot) { m_pDepot = pDepot; }
  // Returns the previous mode, so a caller can restore it.
  bool SetDummyMode(bool bDummy);
  bool IsDummyMode() const { return m_bDummyMode; }
  // A new depot file holding a copy of the name; the caller deletes it.
  CDepotFile *CreateFile(const char *pFileName);
  // Outside dummy mode, names the change list for automatic check-outs.
  void SetChangeListName(const char *pChangeListName);

private:
  IDepot *m_pDepot = nullptr;
  bool m_bDummyMode = false;
};

// The engine's one factory.
extern CDepotFileFactory *g_pDepotFileFactory;
