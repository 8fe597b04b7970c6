// Event descriptors from key-values files. A file's root holds one section
// per event; each entry of a section declares a key by its type name, or is
// one of the flags "local" (non-zero: never networked) and "reliable" (zero:
// the unreliable stream). A root child carrying a value is not an event.
#include "gameeventmanager.h"

#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "gameevent_cvars.h"

namespace {

// Type names are matched with case, as the files write them.
int TypeFromName(const char *pTypeName) {
  for (int nType = 0; nType < TYPE_COUNT; ++nType)
    if (!Q_strcmp(pTypeName, GameEventTypeName(nType)))
      return nType;
  return -1;
}

} // namespace

int CGameEventManager::LoadEventsFromFile(const char *filename) {
  if (!filename || !filename[0])
    return 0;
  AUTO_LOCK(m_Mutex);

  bool bKnown = false;
  for (const CUtlString &file : m_EventFiles)
    bKnown |= !Q_strcmp(file.Get(), filename);
  if (!bKnown)
    m_EventFiles.AddToTail(CUtlString(filename));

  KeyValues *root = new KeyValues(filename);
  if (!g_pFullFileSystem || !root->LoadFromFile(g_pFullFileSystem, filename, "GAME")) {
    root->deleteThis();
    return 0;
  }
  for (KeyValues *event = root->GetFirstSubKey(); event; event = event->GetNextKey())
    if (event->GetDataType() == KeyValues::TYPE_NONE)
      RegisterEvent(event);
  root->deleteThis();

  if (net_showevents.GetInt())
    DevMsg("Event System loaded %i events from file %s.\n", m_GameEvents.Count(), filename);
  return m_GameEvents.Count();
}

bool CGameEventManager::RegisterEvent(KeyValues *event) {
  const char *eventName = event->GetName();
  CGameEventDescriptor *descriptor = GetEventDescriptor(eventName);
  if (!descriptor) {
    if (m_GameEvents.Count() >= MAX_EVENT_NUMBER) {
      DevMsg("CGameEventManager: couldn't register event '%s', limit reached (%i).\n", eventName,
             MAX_EVENT_NUMBER);
      return false;
    }
    descriptor = new CGameEventDescriptor;
    descriptor->elementIndex = m_EventMap.Insert(eventName, m_GameEvents.Count());
    m_GameEvents.AddToTail(descriptor);
  }

  // A second declaration replaces the keys of the first.
  descriptor->keys->deleteThis();
  descriptor->keys = new KeyValues("descriptor");

  for (KeyValues *entry = event->GetFirstSubKey(); entry; entry = entry->GetNextKey()) {
    const char *keyName = entry->GetName();
    const char *value = entry->GetString();
    if (!Q_stricmp(keyName, "local")) {
      descriptor->local = Q_atoi(value) != 0;
      continue;
    }
    if (!Q_stricmp(keyName, "reliable")) {
      descriptor->reliable = Q_atoi(value) != 0;
      continue;
    }
    int nType = TypeFromName(value);
    if (nType < 0) {
      DevMsg("CGameEventManager:: unknown type '%s' for key '%s' [%s].\n", value, keyName, eventName);
      nType = TYPE_LOCAL;
    }
    // Appended directly: a key name is not a path here.
    KeyValues *key = new KeyValues(keyName);
    key->SetInt(nullptr, nType);
    descriptor->keys->AddSubKey(key);
  }
  return true;
}

void CGameEventManager::ReloadEventDefinitions() {
  AUTO_LOCK(m_Mutex);
  // Loading remembers names; a copy keeps the walk independent of that.
  CUtlVector<CUtlString> files;
  for (const CUtlString &file : m_EventFiles)
    files.AddToTail(file);
  for (const CUtlString &file : files)
    LoadEventsFromFile(file.Get());
  for (int i = 0; i < m_GameEvents.Count(); ++i)
    m_GameEvents[i]->eventid = i;
}
