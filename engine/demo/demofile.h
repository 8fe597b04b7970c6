// The demo file (".dem"): a 1072-byte header, the sign-on area of
// `signonlength` bytes of records, then the frame area of records up to a
// stop record. All integers little-endian, no padding anywhere.
//
// Record: u8 command, int32 tick, int8 player slot (6 bytes), then by
// command:
//   1 signon, 2 packet: 76-byte command info, int32 incoming sequence,
//                       int32 outgoing acknowledged, data block of messages
//   3 synctick, 7 stop: nothing
//   4 consolecmd:       data block of one command line with its NUL
//   5 usercmd:          int32 command number, data block (at most 255 bytes)
//   6 datatables, 9 stringtables: data block
//   8 customdata:       int32 callback index (-1: the name table), int32
//                       length, that many bytes
// A data block is an int32 length and that many bytes.
//
// CDemoFile reads and writes one file record by record; the client's demo
// recorder and player, the relay's recorder and the demo editors use it on
// their own. Main thread (or the one thread that owns the object).
#pragma once

#include "basis1/bitbuf.h"
#include "basis1/utlbuffer.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

#include <cstdint>
#include <memory>

#define DEMO_HEADER_ID "GV2DEMO"
constexpr int DEMO_PROTOCOL = 4;
constexpr int DEMO_MAX_PATH = 260;
// A console-command record holds at most this many bytes with the NUL.
constexpr int DEMO_MAX_CONSOLECMD = 1024;
constexpr int DEMO_MAX_USERCMD = 255;

enum DemoCommand_t : uint8_t {
  dem_unknown = 0,
  dem_signon = 1,
  dem_packet = 2,
  dem_synctick = 3,
  dem_consolecmd = 4,
  dem_usercmd = 5,
  dem_datatables = 6,
  dem_stop = 7,
  dem_customdata = 8,
  dem_stringtables = 9,
  dem_lastcmd = dem_stringtables,
};
// The command's trace name; "dem_unknown" outside 1..9.
const char *DemoCommandName(int cmd);
// Before a packet's messages are stored: when their bit count modulo 8 is
// 1 or 2, six zero bits (an empty message type) are appended, so that the
// spare bits of the last byte cannot be read as the start of a message.
void DemoPadMessageBits(bf_write &messages);

#pragma pack(push, 1)
struct demoheader_t {
  char demofilestamp[8]; // "GV2DEMO" and a NUL
  int32_t demoprotocol;
  int32_t networkprotocol;
  char servername[DEMO_MAX_PATH];
  char clientname[DEMO_MAX_PATH];
  char mapname[DEMO_MAX_PATH];
  char gamedirectory[DEMO_MAX_PATH];
  float playback_time;
  int32_t playback_ticks;
  int32_t playback_frames; // packet records (command 2)
  int32_t signonlength;
};
static_assert(sizeof(demoheader_t) == 1072);

// The view of one split-screen player at a packet.
struct democmdinfo_t {
  enum : int32_t {
    FDEMO_NORMAL = 0,
    FDEMO_USE_ORIGIN2 = 1,
    FDEMO_USE_ANGLES2 = 2,
    FDEMO_NOINTERP = 4, // a view reset
  };
  int32_t flags;
  Vector viewOrigin;
  QAngle viewAngles;
  QAngle localViewAngles;
  Vector viewOrigin2;
  QAngle viewAngles2;
  QAngle localViewAngles2;

  void Reset() { *this = democmdinfo_t{}; }
  // False when the flags are 0 and the first three vectors are zero.
  bool CarriesView() const;
  const Vector &GetViewOrigin() const { return (flags & FDEMO_USE_ORIGIN2) ? viewOrigin2 : viewOrigin; }
  const QAngle &GetViewAngles() const { return (flags & FDEMO_USE_ANGLES2) ? viewAngles2 : viewAngles; }
  const QAngle &GetLocalViewAngles() const {
    return (flags & FDEMO_USE_ANGLES2) ? localViewAngles2 : localViewAngles;
  }
};
static_assert(sizeof(democmdinfo_t) == 76);
#pragma pack(pop)

// Init parameters of a demo buffer. Only the stream form is implemented.
struct DemoBufferInitParams_t {
  virtual ~DemoBufferInitParams_t() = default;
};
struct StreamDemoBufferInitParams_t : DemoBufferInitParams_t {
  StreamDemoBufferInitParams_t(const char *pName, const char *pPath, int nFlags, int nOpenFlags)
      : pFilename(pName), pszPath(pPath), nFlags(nFlags), nOpenFileFlags(nOpenFlags) {}
  const char *pFilename;
  const char *pszPath; // search path id; null for none
  int nFlags;          // CUtlBuffer flags: READ_ONLY when reading
  int nOpenFileFlags;
};
struct MemoryDemoBufferInitParams_t : DemoBufferInitParams_t {
  int nBytes = 16 * 1024 * 1024;
};

// The byte stream under a demo file.
class IDemoBuffer {
public:
  virtual ~IDemoBuffer() = default;
  virtual bool Init(const DemoBufferInitParams_t &params) = 0;
  virtual bool IsInitialized() const = 0;
  // No read or write failed so far.
  virtual bool IsValid() const = 0;
  // Writes at offset 0 (a header over its placeholder).
  virtual void WriteHeader(const void *pData, int nBytes) = 0;
  virtual void SeekPut(bool bAbsolute, int nOffset) = 0;
  virtual void SeekGet(bool bAbsolute, int nOffset) = 0;
  virtual int TellPut() const = 0;
  virtual int TellGet() const = 0;
  virtual int TellMaxPut() const = 0;
  // Bytes from the read position to the end of the data.
  virtual int GetBytesRemaining() const = 0;
  virtual signed char GetChar() = 0;
  virtual unsigned char GetUnsignedChar() = 0;
  virtual int GetInt() = 0;
  virtual void Get(void *pData, int nBytes) = 0;
  virtual void PutChar(signed char c) = 0;
  virtual void PutUnsignedChar(unsigned char c) = 0;
  virtual void PutInt(int n) = 0;
  virtual void Put(const void *pData, int nBytes) = 0;
};

// Creates the buffer for the parameters; null when it cannot be opened.
std::unique_ptr<IDemoBuffer> CreateDemoBuffer(const DemoBufferInitParams_t &params);

class CDemoFile {
public:
  CDemoFile();
  ~CDemoFile();
  CDemoFile(const CDemoFile &) = delete;
  CDemoFile &operator=(const CDemoFile &) = delete;

  // Opens for reading or writing (the memory form is not offered); false
  // with a message when a file is already open or this one cannot be.
  bool Open(const char *pName, bool bReadOnly, bool bMemory = false);
  void Close();
  bool IsOpen() const;
  int GetCurPos(bool bRead) const;
  void SeekTo(int position, bool bRead);
  int GetSize() const;
  const char *GetFileName() const { return m_szFileName; }

  // Reads and checks the header; null (and a message) when it fails.
  demoheader_t *ReadDemoHeader();
  // Writes the held header at offset 0.
  void WriteDemoHeader();

  void WriteCmdHeader(unsigned char cmd, int tick, int nPlayerSlot);
  // A missing or unknown command reads as dem_stop: a damaged file ends
  // as if a stop record were there.
  void ReadCmdHeader(unsigned char &cmd, int &tick, int &nPlayerSlot);

  void WriteCmdInfo(const democmdinfo_t &info);
  void ReadCmdInfo(democmdinfo_t &info);
  void WriteSequenceInfo(int nSeqNrIn, int nSeqNrOutAck);
  void ReadSequenceInfo(int &nSeqNrIn, int &nSeqNrOutAck);

  void WriteRawData(const void *pData, int nLength);
  // The block's length; with no destination the block is skipped. -1 when
  // it does not fit (the block is left unread) or the file ends inside it
  // (the game ends then).
  int ReadRawData(void *pBuffer, int nCapacity);

  void WriteConsoleCommand(const char *pCommand, int tick, int nPlayerSlot);
  // The command's text, valid until the next call; null on failure.
  const char *ReadConsoleCommand();

  void WriteUserCmd(int cmdNumber, const void *pData, int nLength, int tick, int nPlayerSlot);
  // The command number; nLength in: capacity, out: the length or -1.
  int ReadUserCmd(void *pBuffer, int &nLength);

  void WriteNetworkDataTables(bf_write &buf, int tick);
  void WriteStringTables(bf_write &buf, int tick);
  // Reads a data-tables or string-tables block into the reader's memory,
  // or skips it when there is no reader. False when it did not fit or the
  // file ended inside it.
  bool ReadNetworkDataTables(bf_read *pBuf);

  void WriteCustomData(int iCallbackIndex, const void *pData, int nLength, int tick);
  // The length; the bytes stay valid until the next call. 0 (block
  // skipped) when an output is missing, -1 on a read error.
  int ReadCustomData(int *pCallbackIndex, uint8_t **ppData);

  // Copies nLength bytes of an open file of the file system into the demo.
  void WriteFileBytes(void *hFile, int nLength);

  demoheader_t m_DemoHeader{}; // the header last read, or being prepared

private:
  // Ends the game on a read error inside a record's data.
  void DataReadError();

  char m_szFileName[DEMO_MAX_PATH]{};
  std::unique_ptr<IDemoBuffer> m_pBuffer;
};
