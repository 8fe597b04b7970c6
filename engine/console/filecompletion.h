// Console completion with game file names, for commands such as "exec"
// (folder "cfg", extension "cfg") and "playdemo" (no folder, "dem").
#pragma once

#include "basis1/convar.h"

// The game-file listing the completion reads. The file system serves it once
// it exists; until then no source is installed and nothing is offered.
class IAutoCompleteFileSource {
public:
  // The name (without folder) of the first game file matching the wildcard,
  // such as "cfg/*.cfg", or null; *pHandle identifies the search for
  // FindNext and FindClose, which must follow even when nothing matched.
  virtual const char *FindFirst(const char *pWildcard, int *pHandle) = 0;
  virtual const char *FindNext(int handle) = 0;
  virtual void FindClose(int handle) = 0;

protected:
  ~IAutoCompleteFileSource() = default;
};

// Installs the listing (null removes it).
void SetAutoCompleteFileSource(IAutoCompleteFileSource *pSource);

class CFileAutoCompleteList {
public:
  // The folder may be null; the texts must outlive the object.
  CFileAutoCompleteList(const char *pCommandName, const char *pSubDir, const char *pExtension);

  // Offers "<command> <file name>" for every game file in the folder with the
  // extension whose name begins with the typed argument (any ASCII case),
  // each once, at most 64; a suggestion that would not fit its entry is left
  // out. Returns the number of suggestions.
  int AutoComplete(const char *partial,
                   char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]);

private:
  const char *m_pCommandName;
  const char *m_pSubDir;
  const char *m_pExtension;
};
