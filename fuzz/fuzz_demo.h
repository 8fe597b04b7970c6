// Demo-file bytes for the seeds of the targets that read demos: a valid
// header and records appended as the file holds them.
#pragma once

#include "demo/demofile.h"
#include "host/host_version.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> FuzzDemoHeader(int demoProtocol = DEMO_PROTOCOL) {
  demoheader_t header{};
  memcpy(header.demofilestamp, DEMO_HEADER_ID, 8);
  header.demoprotocol = demoProtocol;
  header.networkprotocol = GetHostVersion();
  std::vector<uint8_t> bytes(sizeof(header));
  memcpy(bytes.data(), &header, sizeof(header));
  return bytes;
}

inline void FuzzDemoAppend(std::vector<uint8_t> &out, const void *p, size_t n) {
  const auto *b = static_cast<const uint8_t *>(p);
  out.insert(out.end(), b, b + n);
}
inline void FuzzDemoAppendInt(std::vector<uint8_t> &out, int32_t v) { FuzzDemoAppend(out, &v, 4); }
inline void FuzzDemoAppendCmd(std::vector<uint8_t> &out, uint8_t cmd, int32_t tick, int8_t slot = 0) {
  out.push_back(cmd);
  FuzzDemoAppendInt(out, tick);
  out.push_back(uint8_t(slot));
}
