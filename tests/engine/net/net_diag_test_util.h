// Shared by the diagnostics tests: running a console command and the hex
// dump with their printed text captured.
#pragma once

#include "net/net_diag.h"
#include "net_test_driver.h"

#include "basis1/ccommand.h"

#include <string>

// Runs the command line as the console would; answers what it printed.
inline std::string RunNetCommand(const char *pLine) {
  CCommand args;
  EXPECT_TRUE(args.Tokenize(pLine));
  ConCommand *pCommand = g_pCVar->FindCommand(args[0]);
  EXPECT_NE(pCommand, nullptr) << args[0];
  testing::internal::CaptureStdout();
  if (pCommand)
    pCommand->Dispatch(args);
  return testing::internal::GetCapturedStdout();
}

inline std::string NetHexDumpText(const char *pLabel, const Bytes &bytes) {
  testing::internal::CaptureStdout();
  NET_HexDump(pLabel, bytes.data(), int(bytes.size()));
  return testing::internal::GetCapturedStdout();
}
