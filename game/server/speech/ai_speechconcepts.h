// The ally speech concept table: the 80 concepts allies speak, each with its
// category (which of the speaker's general permissions it needs) and whether
// it may be spoken only once per speaker. Built at library load; read by the
// ally speech manager and the ally's speech permission test.
#pragma once

#include "response/aiconcept.h"

enum ConceptCategory_t {
  SPEECH_IDLE,
  SPEECH_IMPORTANT,
  SPEECH_PRIORITY,
};

#define AICF_SPEAK_ONCE 0x01

struct ConceptInfo_t {
  AIConcept_t m_Concept;
  ConceptCategory_t category;
  int flags;
};

namespace AllySpeechConcepts {
int Count();
// Rows in table order, 0 to Count() - 1.
const ConceptInfo_t &Row(int i);
// The concept's row, null when the table has none.
const ConceptInfo_t *Find(const AIConcept_t &aiConcept);
// The row's category; SPEECH_IDLE for a concept without a row.
ConceptCategory_t Category(const AIConcept_t &aiConcept);
// False for a speak-once concept the speaker has already spoken; a concept
// without a row has no such limit.
bool AllowedByHistory(const AIConcept_t &aiConcept, bool bInSpeakerHistory);
} // namespace AllySpeechConcepts
