// The sound operator system as far as the engine holds it so far: the
// dictionary of operator types that stack scripts name by keyword, filled by
// one prototype of each operator class when the module loads (the
// prototypes of seams/sos_operators_seam.cpp until the operators are built).
// Main thread only; the prototypes live as long as the module.
#pragma once

#include "basis0/logging.h"
#include "basis1/utldict.h"

// One sound operator type. A prototype adds itself to the system's
// dictionary under its type keyword when it is constructed.
class CSosOperator {
public:
  virtual ~CSosOperator() = default;
  const char *GetTypeKeyword() const { return m_pTypeKeyword; }

protected:
  // The keyword must outlive the prototype (a literal).
  explicit CSosOperator(const char *pTypeKeyword);

private:
  const char *m_pTypeKeyword;
};

class CSosOperatorSystem {
public:
  // Adds a copy of the keyword with its prototype; a keyword already known
  // is an internal error and keeps the first prototype.
  void AddOperatorType(const char *pTypeKeyword, CSosOperator *pPrototype);
  // The prototype of a keyword (any case), or null.
  CSosOperator *FindOperatorType(const char *pTypeKeyword) const;
  int GetOperatorTypeCount() const { return m_OperatorTypes.Count(); }

  // Walks the dictionary: First/Next give indexes until InvalidOperatorType.
  int FirstOperatorType() const { return m_OperatorTypes.First(); }
  int NextOperatorType(int i) const { return m_OperatorTypes.Next(i); }
  static int InvalidOperatorType() { return CUtlDict<CSosOperator *, int>::InvalidIndex(); }
  const char *GetOperatorTypeKeyword(int i) const { return m_OperatorTypes.GetElementName(i); }

private:
  CUtlDict<CSosOperator *, int> m_OperatorTypes;
};

// The system, constructed on the first call (by the first prototype at load).
CSosOperatorSystem *GetSoundOperatorSystem();

// Console-only channels of the operator system and of the operators.
DECLARE_LOGGING_CHANNEL(LOG_SOUNDOPERATORSYSTEM);
DECLARE_LOGGING_CHANNEL(LOG_SND_OPERATORS);
