// The engine's registry access: integer and text values under one key below
// the current user's "Software\Morvane\%s" branch. A closed registry reads
// every default and ignores every write; nothing is reported. Main thread
// only.
#pragma once

class IRegistry {
public:
  // Opens "<platform name>\Settings"; false when it cannot be created.
  virtual bool Open(const char *platformName) = 0;
  virtual void Close() = 0;

  // The *In forms use "<key>\<value>" as one value name under the open key.
  virtual int GetIntIn(const char *pKeyName, const char *pValueName, int defaultValue = 0) = 0;
  virtual int GetInt(const char *pValueName, int defaultValue = 0) = 0;
  virtual void SetIntIn(const char *pKeyName, const char *pValueName, int value) = 0;
  virtual void SetInt(const char *pValueName, int value) = 0;

  // The text comes back in one process-wide 512-byte buffer that the next
  // call overwrites; a value that does not fit returns the default.
  virtual const char *GetStringIn(const char *pKeyName, const char *pValueName,
                                  const char *defaultValue = nullptr) = 0;
  virtual const char *GetString(const char *pValueName, const char *defaultValue = nullptr) = 0;
  virtual void SetStringIn(const char *pKeyName, const char *pValueName, const char *pValue) = 0;
  virtual void SetString(const char *pValueName, const char *pValue) = 0;

  virtual ~IRegistry() = default;
};

// The engine's one instance, opened by the engine API for the game window's
// start and closed once the material configuration is read.
extern IRegistry *registry;

// A new registry access opened on "Software\Morvane\<sub-key>"; the caller
// deletes it.
IRegistry *CreateRegistryAccess(const char *pSubKey);
