// The cheat-code list, read at host start-up from "scripts/cheatcodes.txt"
// and "scripts/mod_cheatcodes.txt": named key sequences and the command
// each runs. And the CRC-32 of a whole file. Main thread only.
#pragma once

#include "basis1/checksum_crc.h"
#include "inputhub/buttoncode.h"

constexpr int CHEAT_NAME_MAX_LEN = 32;
constexpr int CHEAT_CODE_MAX_LEN = 10;
constexpr int CHEAT_COMMAND_MAX_LEN = 128;

struct CheatCodeData_t {
  char szName[CHEAT_NAME_MAX_LEN];
  bool bDevOnly;
  int iCodeLength; // at most CHEAT_CODE_MAX_LEN
  ButtonCode_t pButtonCodes[CHEAT_CODE_MAX_LEN];
  char szCommand[CHEAT_COMMAND_MAX_LEN];
};

// Loads both files, appending to the table.
void CheatCodes_Init();
// Appends the cheats of one key-value text (the file name is for messages);
// text that does not parse adds nothing.
void CheatCodes_LoadFromBuffer(const char *pResourceName, const char *pText);
// Empties the table (host shutdown).
void CheatCodes_Shutdown();
int CheatCodes_Count();
const CheatCodeData_t &CheatCodes_Get(int i);

// Feeds a whole file to a running CRC-32 (left unfinished); false when the
// file cannot be opened or read.
bool CRC_File(CRC32_t *crcvalue, const char *pszFileName);
