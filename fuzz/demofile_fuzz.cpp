// The demo file reader over any bytes: the header checks, then every record
// the way the player and its look-ahead read them. Reading never moves
// backwards, never yields a block larger than its destination, and the
// file always ends in a stop (a damaged record reads as one) within as many
// records as the file has bytes.
//
// Input: the whole demo file.
#include "demo/demofile.h"

#include "basis1/interface_connect.h"
#include "fuzz_demo.h"
#include "fuzz_memfs.h"
#include "fuzz_support.h"
#include "host/host_version.h"

#include <cstring>

namespace {

constexpr char kName[] = "fuzz.dem";

CFuzzMemoryFileSystem &FileSystem() {
  static CFuzzMemoryFileSystem s_FileSystem;
  return s_FileSystem;
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FileSystem().SetFile(kName, std::vector<uint8_t>(data, data + size));
  IFileSystem *pPrevious = g_pFullFileSystem;
  g_pFullFileSystem = &FileSystem();
  {
    CDemoFile file;
    if (file.Open(kName, true) && file.ReadDemoHeader()) {
      unsigned char block[1024];
      unsigned char tables[4096];
      int nRecords = 0;
      for (;;) {
        const int nPosition = file.GetCurPos(true);
        unsigned char cmd = 0;
        int tick = 0, slot = 0;
        file.ReadCmdHeader(cmd, tick, slot);
        if (cmd == dem_stop)
          break;
        FUZZ_CHECK(++nRecords <= int(size));
        FUZZ_CHECK(cmd >= dem_signon && cmd <= dem_lastcmd);
        switch (cmd) {
        case dem_signon:
        case dem_packet: {
          democmdinfo_t info;
          int in = 0, ack = 0;
          file.ReadCmdInfo(info);
          file.ReadSequenceInfo(in, ack);
          const int n = file.ReadRawData(block, sizeof(block));
          FUZZ_CHECK(n <= int(sizeof(block)));
          break;
        }
        case dem_consolecmd:
          if (const char *pText = file.ReadConsoleCommand())
            FUZZ_CHECK(strlen(pText) < DEMO_MAX_CONSOLECMD);
          break;
        case dem_usercmd: {
          int length = 256;
          file.ReadUserCmd(block, length);
          FUZZ_CHECK(length <= 256);
          break;
        }
        case dem_datatables:
        case dem_stringtables: {
          bf_read buf(tables, sizeof(tables));
          if (file.ReadNetworkDataTables(&buf))
            FUZZ_CHECK(buf.GetNumBytesLeft() <= int(sizeof(tables)));
          break;
        }
        case dem_customdata: {
          int index = 0;
          uint8_t *pData = nullptr;
          const int n = file.ReadCustomData(&index, &pData);
          FUZZ_CHECK(n <= int(size));
          if (n > 0)
            FUZZ_CHECK(pData != nullptr);
          break;
        }
        default:
          break;
        }
        if (!file.IsOpen())
          break;
        FUZZ_CHECK(file.GetCurPos(true) > nPosition);
      }
    }
  }
  g_pFullFileSystem = pPrevious;
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  std::vector<uint8_t> demo = FuzzDemoHeader(DEMO_PROTOCOL);
  FuzzDemoAppendCmd(demo, dem_synctick, 0, 0);
  FuzzDemoAppendCmd(demo, dem_packet, 1, 0);
  democmdinfo_t info{};
  FuzzDemoAppend(demo, &info, sizeof(info));
  FuzzDemoAppendInt(demo, 5);
  FuzzDemoAppendInt(demo, 4);
  FuzzDemoAppendInt(demo, 2);
  demo.push_back(0x40);
  demo.push_back(0x00);
  FuzzDemoAppendCmd(demo, dem_consolecmd, 2, 0);
  FuzzDemoAppendInt(demo, 8);
  FuzzDemoAppend(demo, "echo hi", 8);
  FuzzDemoAppendCmd(demo, dem_usercmd, 3, 0);
  FuzzDemoAppendInt(demo, 17);
  FuzzDemoAppendInt(demo, 1);
  demo.push_back(0x7F);
  FuzzDemoAppendCmd(demo, dem_customdata, 4, 0);
  FuzzDemoAppendInt(demo, -1);
  FuzzDemoAppendInt(demo, 8);
  FuzzDemoAppendInt(demo, 1);
  FuzzDemoAppend(demo, "cbk", 4);
  FuzzDemoAppendCmd(demo, dem_stringtables, 5, 0);
  FuzzDemoAppendInt(demo, 3);
  FuzzDemoAppend(demo, "\x01\x02\x03", 3);
  std::vector<uint8_t> whole = demo;
  FuzzDemoAppendCmd(whole, dem_stop, 6, 0);
  seeds.push_back({"records", whole});
  seeds.push_back({"truncated", std::vector<uint8_t>(demo.begin(), demo.end() - 2)});
  seeds.push_back({"protocol-2", FuzzDemoHeader(2)});
  seeds.push_back({"protocol-5", FuzzDemoHeader(5)});
  return seeds;
}
