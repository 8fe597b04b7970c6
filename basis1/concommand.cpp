// Console commands: dispatch to one of three handler kinds and completion.
#include "basis1/convar.h"

#include "basis1/strtools.h"

#include <cstring>

namespace {

// Stands in for a missing completion function.
int NoCompletion(const char *, char[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return 0;
}

} // namespace

ConCommand::ConCommand(const char *pName, FnCommandCallbackVoid_t callback, const char *pHelpString,
                       int flags, FnCommandCompletionCallback completionFunc) {
  m_fnCommandCallbackV1 = callback;
  m_bUsingNewCommandCallback = false;
  m_bUsingCommandCallbackInterface = false;
  m_fnCompletionCallback = completionFunc ? completionFunc : NoCompletion;
  m_bHasCompletionCallback = completionFunc != nullptr;
  ConCommandBase::Create(pName, pHelpString, flags);
}

ConCommand::ConCommand(const char *pName, FnCommandCallback_t callback, const char *pHelpString, int flags,
                       FnCommandCompletionCallback completionFunc) {
  m_fnCommandCallback = callback;
  m_bUsingNewCommandCallback = true;
  m_bUsingCommandCallbackInterface = false;
  m_fnCompletionCallback = completionFunc ? completionFunc : NoCompletion;
  m_bHasCompletionCallback = completionFunc != nullptr;
  ConCommandBase::Create(pName, pHelpString, flags);
}

ConCommand::ConCommand(const char *pName, ICommandCallback *pCallback, const char *pHelpString, int flags,
                       ICommandCompletionCallback *pCompletionCallback) {
  SetCallbackObjects(pCallback, pCompletionCallback);
  ConCommandBase::Create(pName, pHelpString, flags);
}

ConCommand::~ConCommand() = default;

void ConCommand::SetCallbackObjects(ICommandCallback *pCallback,
                                    ICommandCompletionCallback *pCompletionCallback) {
  m_pCommandCallback = pCallback;
  m_bUsingNewCommandCallback = false;
  m_bUsingCommandCallbackInterface = true;
  m_pCommandCompletionCallback = pCompletionCallback;
  m_bHasCompletionCallback = pCompletionCallback != nullptr;
}

bool ConCommand::IsCommand() const { return true; }

void ConCommand::Dispatch(const CCommand &command) {
  if (m_bUsingCommandCallbackInterface) {
    if (m_pCommandCallback)
      m_pCommandCallback->CommandCallback(command);
  } else if (m_bUsingNewCommandCallback) {
    if (m_fnCommandCallback)
      m_fnCommandCallback(command);
  } else if (m_fnCommandCallbackV1) {
    m_fnCommandCallbackV1();
  }
}

bool ConCommand::RunsCallback(FnCommandCallback_t callback) const {
  return !m_bUsingCommandCallbackInterface && m_bUsingNewCommandCallback && m_fnCommandCallback == callback;
}

int ConCommand::AutoCompleteSuggest(const char *partial, CUtlVector<char *> &commands) {
  if (m_bUsingCommandCallbackInterface)
    return m_pCommandCompletionCallback
               ? m_pCommandCompletionCallback->CommandCompletionCallback(partial, commands)
               : 0;
  if (!m_fnCompletionCallback)
    return 0;

  char suggestions[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH];
  int count = m_fnCompletionCallback(partial, suggestions);
  // The function's count is not trusted past the table.
  if (count < 0)
    count = 0;
  if (count > COMMAND_COMPLETION_MAXITEMS)
    count = COMMAND_COMPLETION_MAXITEMS;
  for (int i = 0; i < count; ++i) {
    suggestions[i][COMMAND_COMPLETION_ITEM_LENGTH - 1] = 0;
    const size_t len = strlen(suggestions[i]);
    char *pCopy = new char[len + 1];
    memcpy(pCopy, suggestions[i], len + 1);
    commands.AddToTail(pCopy);
  }
  return count;
}

bool ConCommand::CanAutoComplete() { return m_bHasCompletionCallback; }
