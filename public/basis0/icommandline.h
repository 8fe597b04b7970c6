// The process-wide command-line object. Parameters are a dash followed by a
// name; console commands start with a plus. Values follow their name.
#pragma once

#include "basis0/platform.h"

class ICommandLine {
public:
  // Replaces the whole command line with the given text.
  virtual void CreateCmdLine(const char *commandline) = 0;
  // Builds the text from argv with Windows-style quoting.
  virtual void CreateCmdLine(int argc, char **argv) = 0;
  virtual const char *GetCmdLine() const = 0;

  // Returns the text of the parameter when present (case-insensitive) and,
  // through ppszValue, the following argument unless it starts a new
  // parameter ('-' or '+'); null when absent.
  virtual const char *CheckParm(const char *psz, const char **ppszValue = nullptr) const = 0;
  virtual void RemoveParm(const char *parm) = 0;
  virtual void AppendParm(const char *pszParm, const char *pszValues) = 0;

  virtual const char *ParmValue(const char *psz, const char *pDefaultVal = nullptr) const = 0;
  virtual int ParmValue(const char *psz, int nDefaultVal) const = 0;
  virtual float ParmValue(const char *psz, float flDefaultVal) const = 0;

  virtual int ParmCount() const = 0;
  // Index of the parameter, 0 when absent (index 0 is the program name).
  virtual int FindParm(const char *psz) const = 0;
  virtual const char *GetParm(int nIndex) const = 0;
  virtual void SetParm(int nIndex, const char *pNewParm) = 0;

protected:
  ~ICommandLine() = default;
};

BASIS0_API ICommandLine *CommandLine();
