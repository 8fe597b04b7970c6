// CSplitString: a text cut into pieces at separator texts (matched without
// regard to case). The pieces point into one owned copy of the text and live
// as long as the object; empty pieces are left out.
#pragma once

#include "basis1/utlvector.h"

class CSplitString {
public:
  CSplitString(const char *pString, const char *pSeparator);
  CSplitString(const char *pString, const char **pSeparators, int nSeparators);
  ~CSplitString();
  CSplitString(const CSplitString &) = delete;
  CSplitString &operator=(const CSplitString &) = delete;

  int Count() const { return m_Pieces.Count(); }
  const char *operator[](int i) const { return m_Pieces[i]; }

private:
  void Construct(const char *pString, const char **pSeparators, int nSeparators);

  CUtlVector<char *> m_Pieces;
  char *m_pBuffer = nullptr;
};
