// Speech concepts: a concept is a 16-bit handle into the response system's
// concept name table, which interns each name once (without regard to case)
// and is created on first use. Main thread only.
#pragma once

#include "basis1/utlsymbol.h"

class AIConcept_t {
public:
  AIConcept_t() = default;
  // Interns the name; null gives the invalid concept.
  explicit AIConcept_t(const char *pName);

  const char *GetStringConcept() const;
  UtlSymId_t Handle() const { return m_Handle; }
  bool IsValid() const { return m_Handle != UTL_INVAL_SYMBOL; }
  bool operator==(const AIConcept_t &other) const { return m_Handle == other.m_Handle; }
  bool operator<(const AIConcept_t &other) const { return m_Handle < other.m_Handle; }

private:
  UtlSymId_t m_Handle = UTL_INVAL_SYMBOL;
};
