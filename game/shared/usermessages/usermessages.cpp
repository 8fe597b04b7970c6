#include "usermessages.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"

namespace {
// Constant initialisation: the registry exists before any static
// initialiser of the library runs, so registration order is free.
constinit CUserMessages s_UserMessages;
} // namespace

CUserMessages *usermessages = &s_UserMessages;

CUserMessages::~CUserMessages() {
  for (int i = m_UserMessages.First(); i != m_UserMessages.InvalidIndex(); i = m_UserMessages.Next(i))
    delete m_UserMessages[i];
  m_UserMessages.Purge();
}

void CUserMessages::Register(const char *name, int size) {
  Assert(name);
  if (m_UserMessages.Find(name) != m_UserMessages.InvalidIndex())
    Error("CUserMessages::Register '%s' already registered\n", name);
  auto *pRecord = new UserMessageRecord;
  pRecord->size = size;
  const int index = m_UserMessages.Insert(name, pRecord);
  pRecord->name = m_UserMessages.GetElementName(index);
}

int CUserMessages::LookupUserMessage(const char *name) const {
  if (!name)
    return -1;
  const int index = m_UserMessages.Find(name);
  return index == m_UserMessages.InvalidIndex() ? -1 : index;
}

bool CUserMessages::IsValidIndex(int index) const { return index >= 0 && index < m_UserMessages.Count(); }

int CUserMessages::GetUserMessageSize(int index) const {
  if (!IsValidIndex(index))
    Error("CUserMessages::GetUserMessageSize( %i ) out of range!!!\n", index);
  return m_UserMessages[index]->size;
}

const char *CUserMessages::GetUserMessageName(int index) const {
  if (!IsValidIndex(index))
    Error("CUserMessages::GetUserMessageSize( %i ) out of range!!!\n", index);
  return m_UserMessages.GetElementName(index);
}

namespace {

class CUserMessageTable final : public IUserMessageTable {
public:
  int Count() const override { return usermessages->Count(); }
  const char *GetName(int index) const override {
    return usermessages->IsValidIndex(index) ? usermessages->GetUserMessageName(index) : nullptr;
  }
  int GetSize(int index) const override {
    return usermessages->IsValidIndex(index) ? usermessages->GetUserMessageSize(index) : -2;
  }
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CUserMessageTable, IUserMessageTable, USERMESSAGETABLE_INTERFACE_VERSION);
