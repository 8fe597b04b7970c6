// The engine's command execution as the console code sees it: adding text to
// the command buffers and the client-command exemption set. A stand-in until
// the engine's command execution exists (it replaces this header and
// cmd_standin.cpp).
#pragma once

class CCommandBuffer;

// Appends text to a split-screen slot's command buffer, due after nTickDelay
// executions; prints "Cbuf_AddText: buffer overflow\n" when it does not fit.
void Cbuf_AddText(int nSlot, const char *pText, int nTickDelay = 0);

// Names of commands that may run inside a client fence without
// FCVAR_CLIENTCMD_CAN_EXECUTE; compared ignoring ASCII case.
void Cmd_AddClientCommandExemption(const char *pName);
bool Cmd_IsClientCommandExempt(const char *pName);

// Stand-in only: the buffer Cbuf_AddText fills, for inspection.
CCommandBuffer &Cbuf_StandInBuffer(int nSlot);
