// Key and marker of the reservation block, kept as settings so that both
// ends can be matched without a rebuild.
#include "net_reservation.h"

#include "basis1/convar.h"
#include "basis1/icekey.h"

#include <cstdlib>

namespace {

// Accepts decimal or "0x" hexadecimal text of a 32-bit value.
uint32_t SettingWord(const ConVar &var) { return uint32_t(strtoul(var.GetString(), nullptr, 0)); }

ConVar net_reservation_marker("net_reservation_marker", "0x5346524d", 0,
                              "Marker word that opens a lobby reservation block.");
ConVar net_reservation_key1("net_reservation_key1", "0x3a9c5e17", 0,
                            "First key word of the lobby reservation block's cipher.");
ConVar net_reservation_key2("net_reservation_key2", "0xd46b2f81", 0,
                            "Second key word of the lobby reservation block's cipher.");

void PutWordLE(unsigned char *p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

} // namespace

uint32_t NET_ReservationMarker() { return SettingWord(net_reservation_marker); }

void NET_ReservationKey(int nChallenge, unsigned char key[8]) {
  PutWordLE(key, uint32_t(nChallenge) ^ SettingWord(net_reservation_key1));
  PutWordLE(key + 4, uint32_t(nChallenge) ^ SettingWord(net_reservation_key2));
}

void NET_ReservationDecipher(int nChallenge, unsigned char *pData, int nBytes) {
  unsigned char key[8];
  NET_ReservationKey(nChallenge, key);
  CIceKey ice(1);
  ice.Set(key);
  for (int i = 0; i + RESERVATION_BLOCK_ALIGN <= nBytes; i += RESERVATION_BLOCK_ALIGN)
    ice.Decrypt(pData + i, pData + i);
}

void NET_ReservationEncipher(int nChallenge, unsigned char *pData, int nBytes) {
  unsigned char key[8];
  NET_ReservationKey(nChallenge, key);
  CIceKey ice(1);
  ice.Set(key);
  for (int i = 0; i + RESERVATION_BLOCK_ALIGN <= nBytes; i += RESERVATION_BLOCK_ALIGN)
    ice.Encrypt(pData + i, pData + i);
}
