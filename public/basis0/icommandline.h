// The process-wide command-line object. Parameters are a dash followed by a
// name; console commands start with a plus. A value is the argument after its
// name unless that starts a parameter itself ("-5" is a value, a number).
// Names compare without regard to case. Every module reads this one object.
#pragma once

#include "basis0/platform.h"

class ICommandLine {
public:
  // Replaces the whole command line with the given text, split with
  // Windows-style quoting (quotes group blanks into an argument and go).
  virtual void CreateCmdLine(const char *commandline) = 0;
  // Takes argv as the arguments; the text quotes them Windows-style.
  virtual void CreateCmdLine(int argc, char **argv) = 0;
  virtual const char *GetCmdLine() const = 0;

  // Returns the text of the first such parameter when present and, through
  // ppszValue, its value; null when absent.
  virtual const char *CheckParm(const char *psz, const char **ppszValue = nullptr) const = 0;
  // Removes every occurrence of the parameter, each with its value.
  virtual void RemoveParm(const char *parm) = 0;
  // Appends the parameter and, unless null or empty, one value argument,
  // both kept exactly as given (quotes included).
  virtual void AppendParm(const char *pszParm, const char *pszValues) = 0;

  // The parameter's value, or the default when the parameter or its value is
  // absent. Numbers read their leading digits as atoi and atof do.
  virtual const char *ParmValue(const char *psz, const char *pDefaultVal = nullptr) const = 0;
  virtual int ParmValue(const char *psz, int nDefaultVal) const = 0;
  virtual float ParmValue(const char *psz, float flDefaultVal) const = 0;

  virtual int ParmCount() const = 0;
  // Index of the parameter, 0 when absent (index 0 is the program name).
  virtual int FindParm(const char *psz) const = 0;
  // Argument i, "" out of range.
  virtual const char *GetParm(int nIndex) const = 0;
  virtual void SetParm(int nIndex, const char *pNewParm) = 0;

protected:
  ~ICommandLine() = default;
};

BASIS0_API ICommandLine *CommandLine();
