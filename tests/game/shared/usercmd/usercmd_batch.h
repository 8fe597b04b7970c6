// A packet's batch of user commands as the client writes it: oldest first,
// each against the one before, the first against an all-zero command.
#pragma once

#include "usercmd/usercmd.h"

#include "basis1/bitbuf.h"

#include <vector>

inline void WriteUsercmdBatch(bf_write &out, const std::vector<CUserCmd> &cmds) {
  const CUserCmd zero;
  const CUserCmd *from = &zero;
  for (const CUserCmd &cmd : cmds) {
    WriteUsercmd(&out, &cmd, from);
    from = &cmd;
  }
}
