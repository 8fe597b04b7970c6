// The enciphered block of a lobby's reservation request, shared by the
// client that writes it and the server that reads it.
//
// Block (before enciphering; little-endian, bit-buffer order):
//   32 marker ("net_reservation_marker"), 64 reservation cookie,
//   32 settings length S, S bytes of binary key-values, zero bytes up to a
//   multiple of 8.
// The block is enciphered 8 bytes at a time, each block on its own, with ICE
// level 1 under an 8-byte key made from the server's challenge for the
// sender: challenge ^ "net_reservation_key1", then challenge ^
// "net_reservation_key2", each written little-endian.
#pragma once

#include <cstdint>

constexpr int RESERVATION_BLOCK_ALIGN = 8;

// The settings' current values.
uint32_t NET_ReservationMarker();
void NET_ReservationKey(int nChallenge, unsigned char key[8]);
// Deciphers or enciphers whole 8-byte blocks in place; nBytes is a
// multiple of 8.
void NET_ReservationDecipher(int nChallenge, unsigned char *pData, int nBytes);
void NET_ReservationEncipher(int nChallenge, unsigned char *pData, int nBytes);
