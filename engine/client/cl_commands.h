// The client's per-frame command work as the host frame calls it: building
// the local players' user commands, sending them at the command rate
// ("cl_cmdrate") in CLC_Move messages (each with its last commands again
// as backups against loss), the extra mouse sample between ticks, and
// prediction. Main thread only.
#pragma once

// Commands a CLC_Move carries besides the new ones, and the most new ones.
constexpr int CL_BACKUP_COMMANDS = 2;
constexpr int CL_MAX_NEW_COMMANDS = 15;

// Builds this frame's user commands and, when one is due, sends the packet.
void CL_BuildAndSendCommands(float flExtraSampleTime, bool bFinalTick);
// One CLC_Move per valid split-screen slot with the commands since the
// last packet (at most 15) and two backups.
void CL_SendCommandPacket();
void CL_SampleExtraMouse(float flFrameTime);
// Each rendered frame: tells the channel how far the time since the last
// packet has run into the interpolation window (0..3 windows).
void CL_UpdateInterpolationAmount();
