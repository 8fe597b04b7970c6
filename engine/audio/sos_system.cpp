// The sound operator system's dictionary of operator types (see sos_system.h).
#include "sos_system.h"

#include "basis0/dbg.h"

BEGIN_DEFINE_LOGGING_CHANNEL(LOG_SOUNDOPERATORSYSTEM, "SoundOperatorSystem", LCF_CONSOLE_ONLY, LS_MESSAGE)
ADD_LOGGING_CHANNEL_TAG("SoundOperatorSystem");
END_DEFINE_LOGGING_CHANNEL();

BEGIN_DEFINE_LOGGING_CHANNEL(LOG_SND_OPERATORS, "SndOperators", LCF_CONSOLE_ONLY, LS_MESSAGE)
ADD_LOGGING_CHANNEL_TAG("SndOperators");
ADD_LOGGING_CHANNEL_TAG("SND");
END_DEFINE_LOGGING_CHANNEL();

CSosOperator::CSosOperator(const char *pTypeKeyword) : m_pTypeKeyword(pTypeKeyword) {
  GetSoundOperatorSystem()->AddOperatorType(pTypeKeyword, this);
}

void CSosOperatorSystem::AddOperatorType(const char *pTypeKeyword, CSosOperator *pPrototype) {
  Assert(pTypeKeyword && pPrototype);
  if (m_OperatorTypes.HasElement(pTypeKeyword)) {
    AssertMsg(false, "sound operator type %s registered twice", pTypeKeyword);
    return;
  }
  m_OperatorTypes.Insert(pTypeKeyword, pPrototype);
}

CSosOperator *CSosOperatorSystem::FindOperatorType(const char *pTypeKeyword) const {
  const int i = m_OperatorTypes.Find(pTypeKeyword);
  return i == InvalidOperatorType() ? nullptr : m_OperatorTypes.Element(i);
}

CSosOperatorSystem *GetSoundOperatorSystem() {
  // Built by the first prototype during load, so it outlives them all.
  static CSosOperatorSystem s_System;
  return &s_System;
}
