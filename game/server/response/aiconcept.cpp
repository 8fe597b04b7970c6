#include "response/aiconcept.h"

namespace {
CUtlSymbolTable &ConceptNameTable() {
  static CUtlSymbolTable s_Table(0, 64, true);
  return s_Table;
}
} // namespace

AIConcept_t::AIConcept_t(const char *pName) : m_Handle(ConceptNameTable().AddString(pName)) {}

const char *AIConcept_t::GetStringConcept() const { return ConceptNameTable().String(CUtlSymbol(m_Handle)); }
