// The message dump: why a received datagram failed to parse. The channel
// records every message it reads from a datagram; when parsing fails (or
// "net_dumptest" asks) it prints the records beside the raw packet. One
// dump per process, prepared by NET_Init; used only on the thread that
// processes the channels' packets (the main thread). It is collected and
// printed only while "net_paranoid" is not 0.
//
// The status commands "net_status" and "net_channels" live in
// net_diag_commands.cpp and read channels through INetChannel only.
#pragma once

#include "basis0/platform.h"

class INetChannel;
class INetMessage;

constexpr int NET_DUMP_MAX_RECORDS = 256; // at most 255 are filled per packet
constexpr int NET_DUMP_RAW_OBJECT = 128;
constexpr int NET_DUMP_HEXDUMP_LINE = 24;

// One message read from a datagram.
struct NetMessageRecord_t {
  INetMessage *msg;  // null for the channel's control messages
  int size;          // the message object's GetSize
  int type;
  int group;
  int startbit;
  int endbit;        // -1 until the message was read
  unsigned char raw[NET_DUMP_RAW_OBJECT]; // the message object's first bytes, after reading
  char name[32];
  char text[128];    // ToString after reading, or a control message's reason or file name
};

// Collection, called by the channel while it parses a datagram.
void NET_InitMessageDump();
bool NET_MessageDumpEnabled(); // prepared and "net_paranoid" not 0
void NET_DumpBeginPacket(const unsigned char *pData, int nBytes);
void NET_DumpHeader(int nHeaderBits, int nPacketBits, int nFlags);
// Before reading a message; false when the records are full.
bool NET_DumpBeginMessage(INetMessage *pMsg, int nStartBit);
// After the message read itself successfully.
void NET_DumpEndMessage(INetMessage *pMsg, int nEndBit);
// net_NOP, net_Disconnect, net_File: no object; the reason or file name as text.
void NET_DumpControlMessage(int nType, const char *pName, const char *pText, int nStartBit);

// Printing, with the reason ("unknown message", "failed reading message",
// "failed processing", "requested from console").
void NET_PrintMessageDump(const char *pReason, INetChannel *pChannel);
// Lines of up to 24 bytes: label, " >> ", the printable characters, the hex.
void NET_HexDump(const char *pLabel, const unsigned char *pData, int nBytes);

// Brings the status commands' file into every program that starts the
// network layer (the engine core is a static library).

// For tests: the records of the current packet.
int NET_DumpRecordCount();
const NetMessageRecord_t *NET_DumpRecord(int i);
