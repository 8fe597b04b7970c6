// The engine's entry for a dedicated-server program, and what that program
// serves back.
//
// IDedicatedServerAPI ("VENGINE_GVDS_API_VERSION002") is an application
// system of the program's group, served by the engine library. The program
// connects and initialises it, then calls ModInit, which starts the engine
// in dedicated mode and, once the engine is up, calls the program's
// IDedicatedExports::RunServer from inside; that loop calls RunFrame until
// it answers false. ModInit returns when the server has stopped; ModShutdown
// then releases what ModInit set up.
//
// IDedicatedExports ("VENGINE_DEDICATEDEXPORTS_API_VERSION003") is served by
// the program through its group's factory: the engine's console text goes
// there (Sys_Printf), the program's loop runs there (RunServer), and once a
// host frame, just before the command buffer runs, the engine lets the
// program hand it what was typed (ProcessConsoleInput). Taking input there
// rather than between RunFrame calls keeps one typed line to one host frame
// (a RunFrame held back by the frame-rate cap runs no host frame), and a
// line typed after "quit" never runs.
// Main thread only, except Sys_Printf, which any thread of the engine may
// reach through its logging.
#pragma once

#include "appframework/iappsystem.h"

struct StartupInfo_t;

#define VENGINE_GVDS_API_VERSION "VENGINE_GVDS_API_VERSION002"
#define VENGINE_DEDICATEDEXPORTS_API_VERSION "VENGINE_DEDICATEDEXPORTS_API_VERSION003"

class IDedicatedServerAPI : public IAppSystem {
public:
  // Starts the engine for the record's game in dedicated mode and runs the
  // server through IDedicatedExports::RunServer until it quits. False when
  // the server could not start (RunServer was then never called).
  virtual bool ModInit(StartupInfo_t &info) = 0;
  virtual void ModShutdown() = 0;
  // One engine frame; false once the engine is quitting.
  virtual bool RunFrame() = 0;
  // Appends a command line to the engine's command buffer.
  virtual void PostConsoleCommand(const char *pConsoleCommand) = 0;
  // The server's frame rate, player counts and map name (cut to nMapNameSize
  // bytes, terminated).
  virtual void UpdateStatus(float *pFPS, int *pActivePlayers, int *pMaxPlayers, char *pMapName,
                            int nMapNameSize) = 0;
  // Copies the server's host name when the buffer is given and its size is
  // positive.
  virtual void UpdateHostname(char *pHostname, int nSize) = 0;
  // Set by a program that runs several servers as numbered child processes;
  // -1 marks the front end's own managing process.
  virtual void SetSubProcessID(int nID, void *hPipe) = 0;

protected:
  ~IDedicatedServerAPI() = default;
};

class IDedicatedExports : public IAppSystem {
public:
  // One piece of console text (UTF-8, often without a line end).
  virtual void Sys_Printf(const char *pText) = 0;
  // The program's loop: runs until IDedicatedServerAPI::RunFrame answers
  // false.
  virtual void RunServer() = 0;
  // True when the program is a graphical front end rather than a console.
  virtual bool IsGuiDedicatedServer() = 0;
  // Called once a host frame before the command buffer runs: the program
  // posts what its console has for this frame (PostConsoleCommand).
  virtual void ProcessConsoleInput() = 0;

protected:
  ~IDedicatedExports() = default;
};
