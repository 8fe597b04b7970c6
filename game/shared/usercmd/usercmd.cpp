// Wire layout of one command, each field behind a change bit, least
// significant bit first:
//   command_number  1 bit; if set 32 bits, else previous + 1
//   tick_count      1 bit; if set 32 bits, else previous + 1
//   viewangles x3   1 bit; if set 32 raw float bits
//   forward/side/upmove x3, same as viewangles
//   buttons         1 bit; if set 32 bits
//   impulse         1 bit; if set 8 bits
//   weaponselect    1 bit; if set 11 bits, then 1 bit; if set weaponsubtype 6 bits
//   mousedx, mousedy  1 bit; if set 16 bits two's complement
// A command that only advances both counters by one is 13 zero bits. An
// unset bit keeps the previous value, so an impulse stays until a 0 is sent.
#include "usercmd/usercmd.h"

#include "basis1/bitbuf.h"
#include "basis1/checksum_crc.h"
#include "basis1/checksum_md5.h"

#include <cstring>

namespace {

constexpr int kWeaponSelectBits = 11;
constexpr int kWeaponSubtypeBits = 6;

void ReadFloatIfSent(bf_read *buf, float &value) {
  if (buf->ReadOneBit())
    value = buf->ReadFloat();
}

void WriteFloatIfChanged(bf_write *buf, float value, float previous) {
  // Float equality: 0 and -0 are the same, a NaN always goes out.
  if (value != previous) {
    buf->WriteOneBit(1);
    buf->WriteFloat(value);
  } else {
    buf->WriteOneBit(0);
  }
}

void WriteBitsIfChanged(bf_write *buf, unsigned value, unsigned previous, int numbits) {
  if (value != previous) {
    buf->WriteOneBit(1);
    buf->WriteUBitLong(value, numbits);
  } else {
    buf->WriteOneBit(0);
  }
}

} // namespace

void CUserCmd::Reset() {
  command_number = 0;
  tick_count = 0;
  viewangles.Init(0, 0, 0);
  forwardmove = 0.0f;
  sidemove = 0.0f;
  upmove = 0.0f;
  buttons = 0;
  impulse = 0;
  weaponselect = 0;
  weaponsubtype = 0;
  command_seed = 0;
  mousedx = 0;
  mousedy = 0;
  predicted = false;
  headangles.Init(0, 0, 0);
  headoffset.Init(0, 0, 0);
}

void CUserCmd::CopyFrom(const CUserCmd &src) {
  command_number = src.command_number;
  tick_count = src.tick_count;
  viewangles = src.viewangles;
  forwardmove = src.forwardmove;
  sidemove = src.sidemove;
  upmove = src.upmove;
  buttons = src.buttons;
  impulse = src.impulse;
  weaponselect = src.weaponselect;
  weaponsubtype = src.weaponsubtype;
  command_seed = src.command_seed;
  mousedx = src.mousedx;
  mousedy = src.mousedy;
  predicted = src.predicted;
  headangles = src.headangles;
  headoffset = src.headoffset;
}

uint32 CUserCmd::GetChecksum() const {
  CRC32_t crc;
  CRC32_Init(&crc);
  CRC32_ProcessBuffer(&crc, &command_number, sizeof(command_number));
  CRC32_ProcessBuffer(&crc, &tick_count, sizeof(tick_count));
  CRC32_ProcessBuffer(&crc, &viewangles, sizeof(viewangles));
  CRC32_ProcessBuffer(&crc, &forwardmove, sizeof(forwardmove));
  CRC32_ProcessBuffer(&crc, &sidemove, sizeof(sidemove));
  CRC32_ProcessBuffer(&crc, &upmove, sizeof(upmove));
  CRC32_ProcessBuffer(&crc, &buttons, sizeof(buttons));
  CRC32_ProcessBuffer(&crc, &impulse, sizeof(impulse));
  CRC32_ProcessBuffer(&crc, &weaponselect, sizeof(weaponselect));
  CRC32_ProcessBuffer(&crc, &weaponsubtype, sizeof(weaponsubtype));
  CRC32_ProcessBuffer(&crc, &command_seed, sizeof(command_seed));
  CRC32_ProcessBuffer(&crc, &mousedx, sizeof(mousedx));
  CRC32_ProcessBuffer(&crc, &mousedy, sizeof(mousedy));
  return CRC32_Final(crc);
}

int UserCmdSeed(int commandNumber) { return int(PseudoRandomFromMd5(commandNumber) & 0x7fffffffu); }

void ReadUsercmd(bf_read *buf, CUserCmd *to, const CUserCmd *from) {
  *to = *from;

  // The counters advance by one unless sent; wrap-around is the sender's.
  to->command_number =
      buf->ReadOneBit() ? int(buf->ReadUBitLong(32)) : int(uint32(from->command_number) + 1u);
  to->tick_count = buf->ReadOneBit() ? int(buf->ReadUBitLong(32)) : int(uint32(from->tick_count) + 1u);

  for (int i = 0; i < 3; ++i)
    ReadFloatIfSent(buf, to->viewangles[i]);
  ReadFloatIfSent(buf, to->forwardmove);
  ReadFloatIfSent(buf, to->sidemove);
  ReadFloatIfSent(buf, to->upmove);

  if (buf->ReadOneBit())
    to->buttons = int(buf->ReadUBitLong(32));
  if (buf->ReadOneBit())
    to->impulse = uint8(buf->ReadUBitLong(8));
  if (buf->ReadOneBit()) {
    to->weaponselect = int(buf->ReadUBitLong(kWeaponSelectBits));
    if (buf->ReadOneBit())
      to->weaponsubtype = int(buf->ReadUBitLong(kWeaponSubtypeBits));
  }

  to->command_seed = UserCmdSeed(to->command_number);

  if (buf->ReadOneBit())
    to->mousedx = int16(buf->ReadShort());
  if (buf->ReadOneBit())
    to->mousedy = int16(buf->ReadShort());

  if (UserCmdHasHeadTracking()) {
    if (buf->ReadOneBit())
      to->headangles[0] = buf->ReadBitAngle(16);
    if (buf->ReadOneBit())
      to->headangles[1] = buf->ReadBitAngle(16);
    if (buf->ReadOneBit())
      to->headangles[2] = buf->ReadBitAngle(8);
    if (buf->ReadOneBit())
      buf->ReadBitVec3Coord(to->headoffset);
  }
}

void WriteUsercmd(bf_write *buf, const CUserCmd *to, const CUserCmd *from) {
  WriteBitsIfChanged(buf, uint32(to->command_number), uint32(from->command_number) + 1u, 32);
  WriteBitsIfChanged(buf, uint32(to->tick_count), uint32(from->tick_count) + 1u, 32);

  for (int i = 0; i < 3; ++i)
    WriteFloatIfChanged(buf, to->viewangles[i], from->viewangles[i]);
  WriteFloatIfChanged(buf, to->forwardmove, from->forwardmove);
  WriteFloatIfChanged(buf, to->sidemove, from->sidemove);
  WriteFloatIfChanged(buf, to->upmove, from->upmove);

  WriteBitsIfChanged(buf, uint32(to->buttons), uint32(from->buttons), 32);
  WriteBitsIfChanged(buf, to->impulse, from->impulse, 8);
  // The sub-type goes only behind a sent weapon index.
  if (to->weaponselect != from->weaponselect) {
    buf->WriteOneBit(1);
    buf->WriteUBitLong(uint32(to->weaponselect), kWeaponSelectBits);
    WriteBitsIfChanged(buf, uint32(to->weaponsubtype), uint32(from->weaponsubtype), kWeaponSubtypeBits);
  } else {
    buf->WriteOneBit(0);
  }

  WriteBitsIfChanged(buf, uint16(to->mousedx), uint16(from->mousedx), 16);
  WriteBitsIfChanged(buf, uint16(to->mousedy), uint16(from->mousedy), 16);

  if (UserCmdHasHeadTracking()) {
    for (int i = 0; i < 3; ++i) {
      buf->WriteOneBit(to->headangles[i] != from->headangles[i]);
      if (to->headangles[i] != from->headangles[i])
        buf->WriteBitAngle(to->headangles[i], i < 2 ? 16 : 8);
    }
    const bool offsetChanged = to->headoffset != from->headoffset;
    buf->WriteOneBit(offsetChanged);
    if (offsetChanged)
      buf->WriteBitVec3Coord(to->headoffset);
  }
}
