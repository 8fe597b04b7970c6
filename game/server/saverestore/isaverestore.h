// The save and restore interfaces as the save-file blocks use them, and the
// named-block handler that the save/restore system calls in its save and
// restore passes. The save/restore system frames each block; a handler
// writes and reads only its own body. Main thread only.
#pragma once

#include <cstdint>

class ISave {
public:
  // An unnamed block; EndBlock writes its size.
  virtual void StartBlock() = 0;
  virtual void EndBlock() = 0;
  virtual void WriteShort(const short *value, int count = 1) = 0;
  virtual void WriteInt(const int *value, int count = 1) = 0;
  virtual void WriteData(const char *pData, int size) = 0;

protected:
  ~ISave() = default;
};

class IRestore {
public:
  // Reads a block's header; the name, when asked for, comes back in pName.
  virtual void StartBlock(char *pName = nullptr, int nMaxName = 0) = 0;
  virtual void EndBlock() = 0;
  // Each returns the number of values read (fewer at the end of the data,
  // the rest zero).
  virtual int ReadShort(short *pValue, int count = 1) = 0;
  virtual int ReadInt() = 0;
  virtual int ReadData(char *pData, int size) = 0;

protected:
  ~IRestore() = default;
};

class ISaveRestoreBlockHandler {
public:
  virtual const char *GetBlockName() = 0;
  virtual void PreSave() = 0;
  virtual void Save(ISave *pSave) = 0;
  virtual void WriteSaveHeaders(ISave *pSave) = 0;
  virtual void PostSave() = 0;
  virtual void PreRestore() = 0;
  virtual void ReadRestoreHeaders(IRestore *pRestore) = 0;
  virtual void Restore(IRestore *pRestore, bool bCreatePlayers) = 0;
  virtual void PostRestore() = 0;

protected:
  ~ISaveRestoreBlockHandler() = default;
};

// Every operation does nothing.
class CDefSaveRestoreBlockHandler : public ISaveRestoreBlockHandler {
public:
  const char *GetBlockName() override = 0;
  void PreSave() override {}
  void Save(ISave *) override {}
  void WriteSaveHeaders(ISave *) override {}
  void PostSave() override {}
  void PreRestore() override {}
  void ReadRestoreHeaders(IRestore *) override {}
  void Restore(IRestore *, bool) override {}
  void PostRestore() override {}

protected:
  ~CDefSaveRestoreBlockHandler() = default;
};
