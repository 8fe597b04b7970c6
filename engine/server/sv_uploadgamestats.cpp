// The game-statistics service the game libraries reach by name. The
// statistics server's address comes from the platform's utilities; without
// a platform connection none is ever learnt, so uploads refuse at once.
#include "iuploadgamestats.h"

#include "host/host.h"
#include "host/sys_registry.h"

#include "basis0/icommandline.h"
#include "basis0/platform.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "os/os_uuid.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char *kRegistryKey = "Plexo";

std::unique_ptr<IRegistry> OpenUserRegistry() {
  return std::unique_ptr<IRegistry>(CreateRegistryAccess(kRegistryKey));
}

class CUploadGameStats final : public IUploadGameStats {
public:
  bool UploadGameStats(const char *, unsigned int, unsigned int, const void *) override {
    UpdateConnection();
    return false; // no server address: refused before anything is sent
  }

  // There is no learnt address to forget.
  void InitConnection() override {}

  // The platform's utilities would give the address; this build has no
  // platform connection, which reads as "not yet".
  void UpdateConnection() override {}

  bool IsGameStatsLoggingEnabled() override {
    if (CommandLine()->FindParm("-nogamestats"))
      return false;
    std::unique_ptr<IRegistry> pRegistry = OpenUserRegistry();
    return pRegistry->GetInt("DisableGameStats", 0) == 0;
  }

  void GetPseudoUniqueId(char *pBuffer, int nSize) override {
    if (!pBuffer || nSize <= 0)
      return;
    std::memset(pBuffer, 0, static_cast<size_t>(nSize));
    char id[64] = "unknown";
    // No platform user is ever logged on here, so the identity is the
    // machine's own, made once and kept in the user's registry.
    std::unique_ptr<IRegistry> pRegistry = OpenUserRegistry();
    const char *pStored = pRegistry->GetString("PseudoUUID", "");
    if (pStored && *pStored) {
      Q_strncpy(id, pStored, sizeof(id));
    } else {
      uint8_t uuid[os::kUuidBytes];
      os::CreateUuid(uuid);
      Q_binarytohex(uuid, 8, id, sizeof(id));
      pRegistry->SetString("PseudoUUID", id);
    }
    if (Host_IsDedicatedServer() && !id[0])
      Q_strncpy(id, "unknown", sizeof(id));
    Q_strncpy(pBuffer, id, nSize);
  }

  bool ReservedQuery() override { return false; }

  // The null renderer draws no high-dynamic-range scene.
  bool IsHDREnabled() override { return false; }
};

CUploadGameStats s_UploadGameStats;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CUploadGameStats, IUploadGameStats, INTERFACEVERSION_GAMESTATSUPLOADER,
                                  s_UploadGameStats);
