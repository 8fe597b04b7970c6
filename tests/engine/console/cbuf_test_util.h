// The commands a command buffer holds, taken out in order.
#pragma once

#include "basis1/commandbuffer.h"
#include "console/cmd.h"

#include <string>
#include <vector>

inline std::vector<std::string> QueuedCommands(int nSlot = 0) {
  CCommandBuffer &buffer = Cbuf_GetBuffer(nSlot);
  std::vector<std::string> lines;
  buffer.BeginProcessingCommands(1);
  while (buffer.DequeueNextCommand())
    lines.push_back(buffer.GetCommand().GetCommandString());
  buffer.EndProcessingCommands();
  return lines;
}
