// The engine's command execution: the command buffers (one per split-screen
// slot) behind one recursive lock, executing queued text with its
// permission rules, execution markers that fence text from restricted
// origins, aliases, and forwarding to the server.
//
// Threads: any thread may add text; execution belongs to the main thread.
#pragma once

class CCommand;
class CCommandBuffer;
class ConCommandBase;

constexpr int CMD_BUFFER_SLOTS = 2;

// Where an executed command came from.
enum cmd_source_t { src_client = 0, src_command = 1 };

// Sets the "wait" delay of every buffer to one tick.
void Cbuf_Init();
// Start-up of the command system: the built-in and variable commands.
void Cmd_Init();
void Cbuf_ResetWaitDelay(int nSlot);

// Appends text to a split-screen slot's command buffer, due after nTickDelay
// executions; prints "Cbuf_AddText: buffer overflow\n" when it does not fit.
void Cbuf_AddText(int nSlot, const char *pText, int nTickDelay = 0);
// Runs every command due in every buffer: one tick per call.
void Cbuf_Execute();
// Appends a marker command (letter 'a' to 'd') with a fresh code.
void Cbuf_AddExecutionMarker(int nSlot, char cLetter);
// A slot's buffer, for callers that inspect queued text.
CCommandBuffer &Cbuf_GetBuffer(int nSlot);

// Runs one tokenized command; answers the command or variable that ran.
const ConCommandBase *Cmd_ExecuteCommand(int nSlot, const CCommand &command, cmd_source_t source,
                                         int nClientIndex = -1);
// Sends a command line to the connected server (nothing during playback);
// without a connection it prints "Can't \"<command>\", not connected".
void Cmd_ForwardToServer(const CCommand &command);

// The origin and client of the command running now.
cmd_source_t Cmd_Source();
int Cmd_ClientIndex();

// Frees the aliases; at host shutdown.
void Cmd_Shutdown();

// Fence state, for the console and tests.
int Cmd_ServerFenceDepth();
int Cmd_ClientFenceDepth();
int Cmd_InvalidMarkerCount();

// Names of commands that may run inside a client fence without
// FCVAR_CLIENTCMD_CAN_EXECUTE; compared ignoring ASCII case.
void Cmd_AddClientCommandExemption(const char *pName);
bool Cmd_IsClientCommandExempt(const char *pName);
