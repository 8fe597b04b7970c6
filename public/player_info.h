// One player's identity record: what the server stores as the user data of
// the player's entry in the "userinfo" string table (the entry's key is the
// player slot) and what the client side and the game libraries read back by
// value. It crosses the network, so its layout is fixed; the server stores
// it with every field byte-swapped to big-endian order and swaps it back on
// reading.
#pragma once

#include "basis0/platform.h"

#include <cstddef>

constexpr int MAX_PLAYER_NAME_LENGTH = 32; // terminator included
constexpr int SIGNED_GUID_LEN = 32;        // network id text, terminator not included
constexpr int MAX_CUSTOM_FILES = 4;        // spray and the like

struct player_info_t {
  uint64 xuid;                              // the player's 64-bit identity
  char name[MAX_PLAYER_NAME_LENGTH];        // zero-terminated
  int32 userID;                             // the server's user id
  char guid[SIGNED_GUID_LEN + 1];           // network id text, zero-terminated
  uint8 pad0[3];                            // zero
  uint32 friendsID;                         // platform account id
  char friendsName[MAX_PLAYER_NAME_LENGTH]; // platform name, zero-terminated
  uint8 fakeplayer;                         // 1 for a bot that is no split-screen player
  uint8 isgvtv;                             // 1 for a relay proxy
  uint8 pad1[2];                            // zero
  uint32 customFiles[MAX_CUSTOM_FILES];     // CRC-32 of each custom file, 0 for none
  uint8 filesDownloaded;                    // custom files transferred, low 8 bits
  uint8 pad2[7];                            // zero
};

static_assert(sizeof(player_info_t) == 144);
static_assert(offsetof(player_info_t, name) == 8);
static_assert(offsetof(player_info_t, userID) == 40);
static_assert(offsetof(player_info_t, guid) == 44);
static_assert(offsetof(player_info_t, friendsID) == 80);
static_assert(offsetof(player_info_t, friendsName) == 84);
static_assert(offsetof(player_info_t, fakeplayer) == 116);
static_assert(offsetof(player_info_t, isgvtv) == 117);
static_assert(offsetof(player_info_t, customFiles) == 120);
static_assert(offsetof(player_info_t, filesDownloaded) == 136);
