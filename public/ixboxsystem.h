// IXboxSystem: the console platform's system services (storage devices,
// overlapped operations, sessions), served by the engine as
// "XboxSystemInterface002". On the desktop there is no such platform: every
// operation gives a fixed answer. They are known by their position in the
// table; the comments give the desktop answer. Main thread.
#pragma once

#include <cstdint>

#define XBOXSYSTEM_INTERFACE_VERSION "XboxSystemInterface002"

class IXboxSystem {
public:
  virtual int Op01() = 0;                            // 0
  virtual void Op02() = 0;                           // nothing
  virtual int Op03(void *pHandle, int *pResult) = 0; // *pResult = 0; 0
  virtual void Op04() = 0;                           // nothing
  virtual bool IsSaveStorageAllowed() = 0;           // false for the "dusken2" and "rm" games
  // The save container's display name (at most 255 UTF-16 units) and
  // container name ("<game>_saves", at most 41 characters), made on the
  // first call and kept.
  virtual void GetSaveContainerNames(const char *pGameName, char16_t *pDisplayName, int nDisplayChars,
                                     char *pContainerName, int nContainerChars) = 0;
  virtual uint32_t Op07() = 0;                           // 0x40000000
  virtual int Op08() = 0;                                // 1
  virtual int Op09() = 0;                                // -1
  virtual void CompleteStorageSave(int nController) = 0; // nothing
  virtual int Op11(int nController) = 0;                 // clears the controller's value; 0
  virtual int Op12(int nController) = 0;                 // the same
  virtual void Op13(int nController) = 0;                // nothing
  virtual void CompleteAllStorageSaves() = 0;            // operation 10 for controllers 0-3
  virtual void Op15() = 0;                               // operation 13 for controllers 0-3
  virtual bool Op16() = 0;                               // false
  virtual void Op17() = 0;                               // nothing
  virtual int Op18() = 0;                                // 18-21: 0
  virtual int Op19() = 0;
  virtual int Op20() = 0;
  virtual int Op21() = 0;
  virtual int Op22() = 0; // 22-26: 1260
  virtual int Op23() = 0;
  virtual int Op24() = 0;
  virtual int Op25() = 0;
  virtual int Op26() = 0;
  virtual int Op27() = 0; // 27-31: 0
  virtual int Op28() = 0;
  virtual int Op29() = 0;
  virtual int Op30() = 0;
  virtual int Op31() = 0;
  virtual int Op32() = 0; // 32-36: 1260
  virtual int Op33() = 0;
  virtual int Op34() = 0;
  virtual int Op35() = 0;
  virtual int Op36() = 0;
  virtual int Op37() = 0; // obsolete: fatal
  virtual int Op38() = 0; // 38-39: 1260
  virtual int Op39() = 0;
  virtual int Op40() = 0;                                                // 1
  virtual int FillRandomBytes(uint8_t *pBuffer, int nLength) = 0;        // 0
  virtual int Op42(void *pRecord36) = 0;                                 // zeroes the record; 1
  virtual int Op43(uint32_t *pFirst, uint32_t *pSecond) = 0;             // zeroes both; 0
  virtual int Op44(uint32_t first, void *pRecord36, uint64_t *pOut) = 0; // 0
  virtual int Op45(const uint32_t *pSource, uint32_t *pOut) = 0;         // copies; 0
  virtual int Op46() = 0;                                                // 2
  virtual ~IXboxSystem() = default;
  virtual int Op48() = 0; // 48-49: 0
  virtual int Op49() = 0;
};
