// A list of files the file system asks about every file it opens (the
// pure-server rules). The list is reference counted by its owner: Release
// gives up the reference the caller was handed.
#pragma once

class IFileList {
public:
  virtual bool IsFileInList(const char *pFileName) = 0;
  virtual void Release() = 0;

protected:
  ~IFileList() = default;
};
