// The user-message registry: the names, sizes and indexes of the small
// server-to-client messages (HUD texts, shakes, fades, chat lines, ...).
// Both game libraries register the one table of usermessages_table.cpp
// from a static initialiser, in the same order with the same sizes, so an
// index names the same message on both sides of the wire. The registry is
// a constant-initialised static of each library, alive before any static
// initialiser runs; main thread only.
#pragma once

#include "basis1/utldict.h"
#include "basis1/utlvector.h"

class bf_read;

// A client-side handler of one message; the server never adds any.
using pfnUserMsgHook = void (*)(bf_read &msg);

struct UserMessageRecord {
  // Fixed payload size in bytes; -1 for a message of variable size.
  int size = 0;
  // The registry's own copy of the name (the dictionary key).
  const char *name = nullptr;
  CUtlVector<pfnUserMsgHook> clienthooks;
};

class CUserMessages {
public:
  constexpr CUserMessages() = default;
  ~CUserMessages();
  CUserMessages(const CUserMessages &) = delete;
  CUserMessages &operator=(const CUserMessages &) = delete;

  // Fatal when the name is already registered (names fold ASCII case).
  void Register(const char *name, int size);
  // The index of a name, or -1 for null or an unregistered name.
  int LookupUserMessage(const char *name) const;
  // Fatal for an index outside the registry.
  int GetUserMessageSize(int index) const;
  const char *GetUserMessageName(int index) const;
  bool IsValidIndex(int index) const;
  int Count() const { return m_UserMessages.Count(); }

private:
  // Nothing is ever removed, so the dictionary's indexes are dense and
  // follow the registration order from 0.
  CUtlDict<UserMessageRecord *, int> m_UserMessages{true};
};

extern CUserMessages *usermessages;

// Fills the registry with the game's table; runs once at library load.
void RegisterUserMessages();

// The registry as another module sees it (a test compares both libraries'
// tables through it), served by each game library under this name.
class IUserMessageTable {
public:
  virtual int Count() const = 0;
  // Null and -2 outside the table.
  virtual const char *GetName(int index) const = 0;
  virtual int GetSize(int index) const = 0;

protected:
  ~IUserMessageTable() = default;
};
#define USERMESSAGETABLE_INTERFACE_VERSION "GameUserMessageTable001"
