// Completing console commands with game file names.
#include "filecompletion.h"

#include "basis1/strtools.h"

namespace {

IAutoCompleteFileSource *s_pFileSource = nullptr;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

void SetAutoCompleteFileSource(IAutoCompleteFileSource *pSource) { s_pFileSource = pSource; }

CFileAutoCompleteList::CFileAutoCompleteList(const char *pCommandName, const char *pSubDir,
                                             const char *pExtension)
    : m_pCommandName(pCommandName), m_pSubDir(pSubDir), m_pExtension(pExtension) {}

int CFileAutoCompleteList::AutoComplete(
    const char *partial, char commands[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  if (!s_pFileSource || !partial)
    return 0;

  // The typed argument follows the command's name and its blanks.
  const char *pTyped = partial;
  while (*pTyped && !IsBlank(*pTyped))
    ++pTyped;
  while (IsBlank(*pTyped))
    ++pTyped;
  const int typedLen = Q_strlen(pTyped);

  char wildcard[MAX_PATH];
  if (m_pSubDir)
    Q_snprintf(wildcard, sizeof(wildcard), "%s/*.%s", m_pSubDir, m_pExtension);
  else
    Q_snprintf(wildcard, sizeof(wildcard), "*.%s", m_pExtension);

  int count = 0;
  int handle = 0;
  for (const char *pFile = s_pFileSource->FindFirst(wildcard, &handle);
       pFile && count < COMMAND_COMPLETION_MAXITEMS; pFile = s_pFileSource->FindNext(handle)) {
    if (Q_strnicmp(pFile, pTyped, typedLen))
      continue;
    char suggestion[COMMAND_COMPLETION_ITEM_LENGTH];
    if (Q_snprintf(suggestion, sizeof(suggestion), "%s %s", m_pCommandName, pFile) >= int(sizeof(suggestion)))
      continue;
    // The same file may come from more than one search path.
    bool bDuplicate = false;
    for (int i = 0; i < count && !bDuplicate; ++i)
      bDuplicate = !Q_stricmp(commands[i], suggestion);
    if (!bDuplicate)
      Q_strncpy(commands[count++], suggestion, COMMAND_COMPLETION_ITEM_LENGTH);
  }
  s_pFileSource->FindClose(handle);
  return count;
}
