// Small math and text helpers shared by the server's areas.
#include "util/util.h"

#include "entity/baseentity.h"
#include "gameinterface/gameinterface.h"

#include "basis0/icommandline.h"
#include "basis1/checksum_crc.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "globalvars.h"
#include "mathlib/vector.h"
#include "mstdlib/random.h"

#include <cmath>
#include <cstdint>
#include <cstring>

float UTIL_VecToYaw(const Vector &vecDir) {
  if (vecDir.x == 0 && vecDir.y == 0)
    return 0;
  float yaw = std::atan2(vecDir.y, vecDir.x) * 57.29578f;
  if (yaw < 0)
    yaw += 360;
  return yaw;
}

Vector UTIL_DirectionFromYaw(float yaw) {
  const float radians = yaw * 0.017453292f;
  return Vector(std::cos(radians), std::sin(radians), 0);
}

bool UTIL_GetModDir(char *lpszTextOut, unsigned int nSize) {
  const char *pGame = CommandLine()->ParmValue("-game", "gv2");
  if (!lpszTextOut || strlen(pGame) >= nSize)
    return false;
  Q_strncpy(lpszTextOut, pGame, int(nSize));
  if (!strchr(pGame, '/') && !strchr(pGame, '\\'))
    return true;
  // Only the part after the folders that hold the game folder.
  char prefix[1024];
  Q_strncpy(prefix, pGame, sizeof(prefix));
  V_StripLastDir(prefix, sizeof(prefix));
  const size_t prefixLength = strlen(prefix);
  if (prefixLength < strlen(pGame))
    memmove(lpszTextOut, lpszTextOut + prefixLength, strlen(lpszTextOut + prefixLength) + 1);
  return true;
}

int UTIL_SeededRandomInt(const char *pName, int iMinVal, int iMaxVal, int additionalSeed) {
  CRC32_t seed;
  CRC32_Init(&seed);
  const int32_t commandSeed = CBaseEntity::GetPredictionRandomSeed();
  const int32_t extraSeed = additionalSeed;
  CRC32_ProcessBuffer(&seed, &commandSeed, sizeof(commandSeed));
  CRC32_ProcessBuffer(&seed, &extraSeed, sizeof(extraSeed));
  if (pName)
    CRC32_ProcessBuffer(&seed, pName, int(strlen(pName)));
  RandomSeed(int(CRC32_Final(seed)));
  return RandomInt(iMinVal, iMaxVal);
}

int UTIL_MapNameChecksum() {
  char mapName[256];
  Q_strncpy(mapName, gpGlobals ? STRING(gpGlobals->mapname) : "", sizeof(mapName));
  Q_strlower(mapName);
  CRC32_t crc;
  CRC32_Init(&crc);
  CRC32_ProcessBuffer(&crc, mapName, int(strlen(mapName)));
  return int(CRC32_Final(crc) & 0xFFFF);
}

const char *GetWeaponProficiencyName(unsigned int proficiency) {
  static constexpr const char *kNames[] = {"Poor", "Average", "Good", "Very Good", "Perfect"};
  return proficiency < std::size(kNames) ? kNames[proficiency] : "<<Invalid>>";
}
