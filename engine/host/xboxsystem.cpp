// The console platform's system services on the desktop: fixed answers.
#include "ixboxsystem.h"

#include "host/common.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "mstdlib/random.h"

#include <cstring>

namespace {

constexpr int kControllers = 4;
constexpr int kNotSupported = 1260;

class CXboxSystem final : public IXboxSystem {
public:
  int Op01() override { return 0; }
  void Op02() override {}
  int Op03(void *, int *pResult) override {
    if (pResult)
      *pResult = 0;
    return 0;
  }
  void Op04() override {}
  bool IsSaveStorageAllowed() override {
    if (m_nStorageAllowed < 0) {
      const char *pGame = COM_GetModDirectory();
      m_nStorageAllowed = Q_stricmp(pGame, "dusken2") && Q_stricmp(pGame, "rm") ? 1 : 0;
    }
    return m_nStorageAllowed != 0;
  }
  void GetSaveContainerNames(const char *pGameName, char16_t *pDisplayName, int nDisplayChars,
                             char *pContainerName, int nContainerChars) override {
    if (!m_bNamesMade) {
      // No localised title exists on the desktop, so the plain name serves.
      const char16_t kSaves[] = u"SAVES";
      static_assert(sizeof(kSaves) / sizeof(kSaves[0]) <= sizeof(m_DisplayName) / sizeof(m_DisplayName[0]));
      std::memcpy(m_DisplayName, kSaves, sizeof(kSaves));
      Q_snprintf(m_szContainerName, sizeof(m_szContainerName), "%s_saves", pGameName ? pGameName : "");
      m_bNamesMade = true;
    }
    if (pDisplayName && nDisplayChars > 0) {
      int i = 0;
      for (; i < nDisplayChars - 1 && m_DisplayName[i]; ++i)
        pDisplayName[i] = m_DisplayName[i];
      pDisplayName[i] = 0;
    }
    if (pContainerName && nContainerChars > 0)
      Q_strncpy(pContainerName, m_szContainerName, nContainerChars);
  }
  uint32_t Op07() override { return 0x40000000u; }
  int Op08() override { return 1; }
  int Op09() override { return -1; }
  void CompleteStorageSave(int) override {}
  int Op11(int nController) override { return ClearController(nController); }
  int Op12(int nController) override { return ClearController(nController); }
  void Op13(int) override {}
  void CompleteAllStorageSaves() override {
    for (int i = 0; i < kControllers; ++i)
      CompleteStorageSave(i);
  }
  void Op15() override {
    for (int i = 0; i < kControllers; ++i)
      Op13(i);
  }
  bool Op16() override { return false; }
  void Op17() override {}
  int Op18() override { return 0; }
  int Op19() override { return 0; }
  int Op20() override { return 0; }
  int Op21() override { return 0; }
  int Op22() override { return kNotSupported; }
  int Op23() override { return kNotSupported; }
  int Op24() override { return kNotSupported; }
  int Op25() override { return kNotSupported; }
  int Op26() override { return kNotSupported; }
  int Op27() override { return 0; }
  int Op28() override { return 0; }
  int Op29() override { return 0; }
  int Op30() override { return 0; }
  int Op31() override { return 0; }
  int Op32() override { return kNotSupported; }
  int Op33() override { return kNotSupported; }
  int Op34() override { return kNotSupported; }
  int Op35() override { return kNotSupported; }
  int Op36() override { return kNotSupported; }
  int Op37() override {
    Error("This function is obsolete and should not be used!\nReturn code cannot be an error code and number "
          "of "
          "results at the same time!\n");
  }
  int Op38() override { return kNotSupported; }
  int Op39() override { return kNotSupported; }
  int Op40() override { return 1; }
  int FillRandomBytes(uint8_t *pBuffer, int nLength) override {
    for (int i = 0; pBuffer && i < nLength; ++i)
      pBuffer[i] = static_cast<uint8_t>(RandomInt(0, 255));
    return 0;
  }
  int Op42(void *pRecord36) override {
    if (pRecord36)
      std::memset(pRecord36, 0, 36);
    return 1;
  }
  int Op43(uint32_t *pFirst, uint32_t *pSecond) override {
    if (pFirst)
      *pFirst = 0;
    if (pSecond)
      *pSecond = 0;
    return 0;
  }
  int Op44(uint32_t first, void *pRecord36, uint64_t *pOut) override {
    if (pRecord36) {
      std::memset(pRecord36, 0, 36);
      std::memcpy(pRecord36, &first, sizeof(first));
    }
    if (pOut)
      *pOut = 0;
    return 0;
  }
  int Op45(const uint32_t *pSource, uint32_t *pOut) override {
    if (pOut)
      *pOut = pSource ? *pSource : 0;
    return 0;
  }
  int Op46() override { return 2; }
  int Op48() override { return 0; }
  int Op49() override { return 0; }

private:
  int ClearController(int nController) {
    if (nController >= 0 && nController < kControllers)
      m_ControllerValues[nController] = 0;
    return 0;
  }

  int m_nStorageAllowed = -1; // decided on first use
  bool m_bNamesMade = false;
  char16_t m_DisplayName[256] = {};
  char m_szContainerName[42] = {};
  int m_ControllerValues[kControllers] = {};
};

CXboxSystem s_XboxSystem;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CXboxSystem, IXboxSystem, XBOXSYSTEM_INTERFACE_VERSION, s_XboxSystem);
