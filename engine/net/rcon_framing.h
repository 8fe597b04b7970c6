// Remote console packets as both ends write and read them on a TCP stream:
// the server (server/sv_rcon.cpp) and the console's "rcon" client.
//
// Packet, little-endian:  int32 size (bytes that follow) | body
// Body:                   int32 request id | int32 type | the type's rest
// Texts in a body are zero-terminated. A server takes request bodies of at
// most RCON_MAX_REQUEST_BODY bytes; a larger size is an attack, not a
// request.
#pragma once

#include "basis0/platform.h"

#include <string>
#include <vector>

constexpr int RCON_MAX_REQUEST_BODY = 1024;

// Request types (tool to server).
enum RconRequest_t : int32 {
  RCON_REQUEST_VALUE = 0,       // name (256), ignored (256)
  RCON_REQUEST_SETVALUE = 1,    // name, value
  RCON_REQUEST_EXECCOMMAND = 2, // command (512), ignored (512)
  RCON_REQUEST_AUTH = 3,        // password (512), "mp_disable_autokick" value (512)
  RCON_REQUEST_PROFILE_START = 4,
  RCON_REQUEST_PROFILE_STOP = 5,
  RCON_REQUEST_SCREENSHOT = 6,
  RCON_REQUEST_CONSOLE_LOG = 7,
  RCON_REQUEST_BUG = 8,
};

// Response types (server to tool).
enum RconResponse_t : int32 {
  RCON_RESPONSE_VALUE = 0,         // name, int32 length, value bytes; also console output
  RCON_RESPONSE_UPDATE = 1,        // notice text to the administration front end
  RCON_RESPONSE_AUTH = 2,          // two empty texts; request id -1 for a wrong password
  RCON_RESPONSE_PROFILE = 3,       // int32 length, data
  RCON_RESPONSE_PROFILE_FINAL = 4, // int32 length, data
  RCON_RESPONSE_SCREENSHOT = 5,    // int32 length, ZIP archive
  RCON_RESPONSE_CONSOLE_LOG = 6,   // int32 length, ZIP archive
  RCON_RESPONSE_STRING = 7,        // text
  RCON_RESPONSE_BUG = 8,           // text
};

void Rcon_AppendInt32(std::vector<uint8> &out, int32 value);
void Rcon_AppendText(std::vector<uint8> &out, const char *pText);
// A body: id, type and the texts, each with its terminating zero.
std::vector<uint8> Rcon_Body(int32 id, int32 type, const char *pFirst, const char *pSecond);
// The size and the body.
void Rcon_AppendPacket(std::vector<uint8> &out, const uint8 *pBody, int nSize);

// Reads a little-endian int32 at the offset; false past the end.
bool Rcon_ReadInt32(const uint8 *pData, int nLength, int nOffset, int32 *pValue);
// A zero-terminated text starting at the offset, at most nLimit bytes with
// its zero; false when missing or longer. *pNext is past the zero.
bool Rcon_ReadText(const uint8 *pData, int nLength, int nOffset, int nLimit, std::string *pText, int *pNext);

// The front of a stream buffer.
enum class RconFrame_t {
  Incomplete, // fewer than 4 bytes, or the body has not fully arrived
  Packet,     // *pBodySize bytes of body follow the 4-byte size
  Empty,      // a size of 0 or below: nothing to hand on
  Oversized,  // the size exceeds nMaxBody
};
RconFrame_t Rcon_FrontPacket(const uint8 *pData, int nLength, int nMaxBody, int *pBodySize);
