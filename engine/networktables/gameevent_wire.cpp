// The network forms of game events, all bit-packed (bf_write / bf_read):
//
// event:           number (9), then each declared key in declaration order
//                  as its type's form: string zero-terminated, float 32 raw
//                  bits, long 32, short 16, byte 8, bool 1, uint64 64 (low
//                  32 first); local keys take no room.
// descriptor list: per networked descriptor: number (9), name (string),
//                  then per non-local key: type (3), key name (string);
//                  a type of 0 (3 zero bits) ends the keys.
// listen mask:     512 bits, bit n for event number n.
//
// Readers are fed by the network: every count is checked and a reader that
// ran out of data refuses what it read.
#include "gameeventmanager.h"

#include "basis1/bitbuf.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "gameevent_cvars.h"

#include <algorithm>
#include <cstring>

namespace {

// Received names are kept to 31 characters; the rest is skipped.
constexpr int kWireNameSize = MAX_EVENT_NAME_LENGTH;

} // namespace

bool CGameEventManager::SerializeEvent(IGameEvent *event, bf_write *buf) {
  if (!buf)
    return false;
  AUTO_LOCK(m_Mutex);
  CGameEvent *own = GetOwnEvent(event);
  if (!own || !own->m_pDescriptor)
    return false;
  CGameEventDescriptor *descriptor = own->m_pDescriptor;
  // Without a number the receiver would take it for another event.
  if (descriptor->eventid < 0 || descriptor->eventid >= MAX_EVENT_NUMBER)
    return false;

  const bool bVerbose = net_showevents.GetInt() > 2;
  if (bVerbose)
    DevMsg("Serializing event '%s' (%i):\n", own->GetName(), descriptor->eventid);

  const int nStartBit = buf->GetNumBitsWritten();
  buf->WriteUBitLong(uint32(descriptor->eventid), MAX_EVENT_BITS);
  // Once the reader has run out, the rest would be zeros: stop there.
  for (KeyValues *key = descriptor->keys->GetFirstSubKey(); key && !buf->IsOverflowed();
       key = key->GetNextKey()) {
    const char *keyName = key->GetName();
    const int nType = key->GetInt();
    if (bVerbose)
      DevMsg(" - %s (%s)\n", keyName, GameEventTypeName(nType) ? GameEventTypeName(nType) : "?");
    switch (nType) {
    case TYPE_LOCAL:
      break;
    case TYPE_STRING:
      buf->WriteString(own->GetString(keyName, ""));
      break;
    case TYPE_FLOAT:
      buf->WriteFloat(own->GetFloat(keyName, 0.0f));
      break;
    case TYPE_LONG:
      buf->WriteLong(own->GetInt(keyName, 0));
      break;
    case TYPE_SHORT: // cut to the field, as the receiver sign-extends it
      buf->WriteUBitLong(uint32(own->GetInt(keyName, 0)) & 0xFFFFu, 16);
      break;
    case TYPE_BYTE:
      buf->WriteUBitLong(uint32(own->GetInt(keyName, 0)) & 0xFFu, 8);
      break;
    case TYPE_BOOL:
      buf->WriteOneBit(own->GetInt(keyName, 0) != 0 ? 1 : 0);
      break;
    case TYPE_UINT64:
      buf->WriteLongLong(int64(own->GetUint64(keyName, 0)));
      break;
    default:
      DevMsg(1, "CGameEventManager: unkown type %i for key '%s'.\n", nType, keyName);
      break;
    }
  }

  const int nBits = buf->GetNumBitsWritten() - nStartBit;
  if (bVerbose)
    Msg(" took %d bits, %.1f bytes\n", nBits, nBits / 8.0f);
  descriptor->numSerialized++;
  descriptor->totalSerializedBits += nBits;
  return !buf->IsOverflowed();
}

IGameEvent *CGameEventManager::UnserializeEvent(bf_read *buf) {
  if (!buf)
    return nullptr;
  AUTO_LOCK(m_Mutex);
  const int nStartBit = buf->GetNumBitsRead();
  const int eventid = int(buf->ReadUBitLong(MAX_EVENT_BITS));
  CGameEventDescriptor *descriptor = buf->IsOverflowed() ? nullptr : GetEventDescriptor(eventid);
  if (!descriptor) {
    DevMsg("CGameEventManager::UnserializeEvent:: unknown event id %i.\n", eventid);
    return nullptr;
  }
  const char *eventName = m_EventMap.GetElementName(descriptor->elementIndex);
  IGameEvent *event = CreateEvent(eventName, true);
  if (!event) {
    DevMsg("CGameEventManager::UnserializeEvent:: failed to create event %s.\n", eventName);
    return nullptr;
  }

  // Once the reader has run out, the rest would be zeros: stop there.
  for (KeyValues *key = descriptor->keys->GetFirstSubKey(); key && !buf->IsOverflowed();
       key = key->GetNextKey()) {
    const char *keyName = key->GetName();
    const int nType = key->GetInt();
    switch (nType) {
    case TYPE_LOCAL:
      break;
    case TYPE_STRING: {
      // A longer string does not arrive at all.
      char text[MAX_EVENT_BYTES];
      if (buf->ReadString(text, sizeof(text)))
        event->SetString(keyName, text);
      break;
    }
    case TYPE_FLOAT:
      event->SetFloat(keyName, buf->ReadFloat());
      break;
    case TYPE_LONG:
      event->SetInt(keyName, buf->ReadLong());
      break;
    case TYPE_SHORT:
      event->SetInt(keyName, buf->ReadSBitLong(16));
      break;
    case TYPE_BYTE:
      event->SetInt(keyName, int(buf->ReadUBitLong(8)));
      break;
    case TYPE_BOOL:
      event->SetInt(keyName, buf->ReadOneBit());
      break;
    case TYPE_UINT64:
      event->SetUint64(keyName, uint64(buf->ReadLongLong()));
      break;
    default:
      DevMsg(1, "CGameEventManager: unknown type %i for key '%s' [%s].\n", nType, keyName, eventName);
      break;
    }
  }

  const int nTotalBits = buf->GetNumBitsRead() + buf->GetNumBitsLeft();
  const int nEndBit = std::min(buf->GetNumBitsRead(), nTotalBits);
  descriptor->numUnSerialized++;
  descriptor->totalUnserializedBits += std::max(0, nEndBit - nStartBit);

  if (buf->IsOverflowed()) {
    // Cut short: the keys read past the end are zeros, not the sender's.
    DevMsg("CGameEventManager::UnserializeEvent:: event %s is truncated.\n", eventName);
    FreeEvent(event);
    return nullptr;
  }
  return event;
}

int CGameEventManager::WriteEventList(bf_write &buf) {
  AUTO_LOCK(m_Mutex);
  int nWritten = 0;
  for (CGameEventDescriptor *descriptor : m_GameEvents) {
    // Unnumbered descriptors cannot be sent either, so they are not listed.
    if (descriptor->local || descriptor->eventid < 0 || descriptor->eventid >= MAX_EVENT_NUMBER)
      continue;
    // A 512th entry would wrap the message's count to 0 and lose the list.
    if (nWritten == MAX_EVENT_LIST_COUNT) {
      Warning("CGameEventManager: event list holds at most %i events, '%s' is not sent to clients.\n",
              MAX_EVENT_LIST_COUNT, m_EventMap.GetElementName(descriptor->elementIndex));
      continue;
    }
    buf.WriteUBitLong(uint32(descriptor->eventid), MAX_EVENT_BITS);
    buf.WriteString(m_EventMap.GetElementName(descriptor->elementIndex));
    for (KeyValues *key = descriptor->keys->GetFirstSubKey(); key; key = key->GetNextKey()) {
      const int nType = key->GetInt();
      if (nType <= TYPE_LOCAL || nType >= TYPE_COUNT)
        continue;
      buf.WriteUBitLong(uint32(nType), GAMEEVENT_TYPE_BITS);
      buf.WriteString(key->GetName());
    }
    buf.WriteUBitLong(TYPE_LOCAL, GAMEEVENT_TYPE_BITS);
    ++nWritten;
  }
  return nWritten;
}

bool CGameEventManager::ParseEventList(bf_read &buf, int nEvents) {
  if (nEvents < 0 || nEvents > MAX_EVENT_NUMBER)
    return false;
  AUTO_LOCK(m_Mutex);
  // Descriptors the server does not list (its local ones among them) end
  // without a number.
  for (CGameEventDescriptor *descriptor : m_GameEvents)
    descriptor->eventid = -1;

  for (int i = 0; i < nEvents && !buf.IsOverflowed(); ++i) {
    const int eventid = int(buf.ReadUBitLong(MAX_EVENT_BITS));
    char name[kWireNameSize];
    buf.ReadString(name, sizeof(name));
    CGameEventDescriptor *descriptor = GetEventDescriptor(name);
    KeyValues *keys = descriptor ? new KeyValues("descriptor") : nullptr;

    // An overflowed reader answers 0, which ends the keys. Every key takes
    // at least a bit of an event, so a descriptor with more keys than an
    // event has bits is hostile; appending at the tail keeps a long list
    // linear.
    KeyValues *pLastKey = nullptr;
    int nKeys = 0;
    bool bTooManyKeys = false;
    for (int nType; (nType = int(buf.ReadUBitLong(GAMEEVENT_TYPE_BITS))) != TYPE_LOCAL;) {
      if (++nKeys > MAX_EVENT_BYTES * 8) {
        bTooManyKeys = true;
        break;
      }
      char keyName[kWireNameSize];
      buf.ReadString(keyName, sizeof(keyName));
      if (keys) {
        KeyValues *key = new KeyValues(keyName);
        key->SetInt(nullptr, nType);
        if (pLastKey)
          pLastKey->SetNextKey(key);
        else
          keys->AddSubKey(key);
        pLastKey = key;
      }
    }

    if (bTooManyKeys) {
      DevMsg("CGameEventManager::ParseEventList: event %s has too many keys.\n", name);
      if (keys)
        keys->deleteThis();
      m_bClientListenersChanged = true;
      return false;
    }
    if (!keys)
      continue;
    if (buf.IsOverflowed()) {
      keys->deleteThis();
      break;
    }
    descriptor->keys->deleteThis();
    descriptor->keys = keys;
    descriptor->eventid = eventid;
  }
  m_bClientListenersChanged = true;
  return !buf.IsOverflowed();
}

void CGameEventManager::WriteListenEventList(GameEventMask_t &mask) {
  memset(mask, 0, sizeof(mask));
  AUTO_LOCK(m_Mutex);
  for (CGameEventDescriptor *descriptor : m_GameEvents) {
    if (descriptor->local)
      continue;
    bool bClientListens = false;
    for (const CGameEventCallback *callback : descriptor->listeners)
      bClientListens |= callback->m_nListenerType == GAMEEVENT_CLIENTSIDE ||
                        callback->m_nListenerType == GAMEEVENT_CLIENTSIDE_OLD;
    if (!bClientListens)
      continue;
    const int eventid = descriptor->eventid;
    if (eventid < 0 || eventid >= MAX_EVENT_NUMBER) {
      DevMsg("Warning! Client listens to event '%s' unknown by server.\n",
             m_EventMap.GetElementName(descriptor->elementIndex));
      continue;
    }
    mask[eventid >> 5] |= 1u << (eventid & 31);
  }
}
