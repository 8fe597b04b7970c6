// IBlackBox: the engine's in-memory recorder of recent events, served to the
// game libraries as "BlackBoxVersion001". Three record types, each keeping
// its last few lines of text with the time they were recorded. Main thread
// only; no lock.
#pragma once

#define BLACKBOX_INTERFACE_VERSION "BlackBoxVersion001"

class IBlackBox {
public:
  // Appends a record of a valid type while "blackbox" is on, dropping the
  // type's oldest record when the list passes its limit.
  virtual void Record(unsigned int type, const char *pText) = 0;
  // Sets a valid type's limit (existing records stay); returns the type.
  virtual unsigned int SetLimit(unsigned int type, unsigned int count) = 0;
  // One record as "[hh:mm:s.sss]: text" in a buffer the next call reuses;
  // null for an invalid type or index.
  virtual const char *Get(unsigned int type, unsigned int index) = 0;
  // Records of a type; -1 for an invalid type.
  virtual int Count(unsigned int type) = 0;
  virtual void Flush(unsigned int type) = 0;
  // "MCD", "WAV" or "BOT"; null for an invalid type.
  virtual const char *GetTypeName(unsigned int type) = 0;
  virtual int GetTypeCount() = 0;

protected:
  ~IBlackBox() = default;
};
