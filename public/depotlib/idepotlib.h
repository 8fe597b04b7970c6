// depotlib: the version-control client, loaded only for tools. An
// application system; its operations are added when the tools need them.
#pragma once

#include "appframework/iappsystem.h"

#define DEPOT_INTERFACE_VERSION "VDepot002"

class IDepot : public IAppSystem {
public:
  // A file under version control is about to be written (checked out or
  // added as needed); true when it may be written.
  virtual bool FileBeforeWrite(const char *pFileName) = 0;
  // The file was just written (added when new); true on success.
  virtual bool FileAfterWrite(const char *pFileName) = 0;
  // The change list that automatic check-outs go to.
  virtual void SetChangeListName(const char *pChangeListName) = 0;
};
