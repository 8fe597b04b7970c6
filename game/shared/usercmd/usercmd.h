// One tick of a player's input and its delta coding on the wire. The client
// library writes a batch oldest first, each command against the one before
// it (the first against an all-zero command); the server library reads it
// back with the same rules. Both libraries compile this file, so the two
// sides cannot drift apart. Any thread; a command belongs to its caller.
#pragma once

#include "basis0/platform.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

class bf_read;
class bf_write;

class CUserCmd {
public:
  CUserCmd() { Reset(); }
  virtual ~CUserCmd() = default;
  CUserCmd(const CUserCmd &src) { CopyFrom(src); }
  CUserCmd &operator=(const CUserCmd &src) {
    if (this != &src)
      CopyFrom(src);
    return *this;
  }

  void Reset();
  // CRC-32 of the sent fields and the seed, in declaration order and width
  // (53 bytes); the prediction flag and the head fields are not covered.
  uint32 GetChecksum() const;

  int command_number;
  int tick_count;
  QAngle viewangles;
  float forwardmove;
  float sidemove;
  float upmove;
  int buttons;
  uint8 impulse;
  int weaponselect;
  int weaponsubtype;
  // Derived from command_number on both sides; never sent.
  int command_seed;
  int16 mousedx;
  int16 mousedy;
  // Set once prediction has run the command; never sent.
  bool predicted;
  // Head tracking; copied with the command, never sent (see below).
  QAngle headangles;
  Vector headoffset;

private:
  void CopyFrom(const CUserCmd &src);
};

// The seed both libraries derive from a command number: never negative.
int UserCmdSeed(int commandNumber);

// Whether a command carries the head-tracking block. Writer and reader ask
// the same question; no build of this game sends it.
constexpr bool UserCmdHasHeadTracking() { return false; }

// Reads one command coded against `from` into `to`. A short buffer reads
// as zero bits and leaves the reader's overflow flag set for the caller.
void ReadUsercmd(bf_read *buf, CUserCmd *to, const CUserCmd *from);
// Appends `to` coded against `from`; a full buffer sets the writer's
// overflow flag.
void WriteUsercmd(bf_write *buf, const CUserCmd *to, const CUserCmd *from);
