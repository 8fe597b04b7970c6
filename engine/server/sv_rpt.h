// The remote performance test as the game server brokers it: the slot of
// the player under test and the slot of the tester who watches, the checks
// on who may be a tester, and the clean-up when either leaves. The tester's
// engine and the tested player's engine are the client side's
// (client/cl_rpt.cpp). Main thread only.
#pragma once

#include "basis1/netadr.h"

#include <cstdint>

// -1 while nobody holds the role.
int SV_RptSubjectSlot();
int SV_RptTesterSlot();
void SV_ResetRptSlots();

// Loopback, or the first three bytes of one of the allowed networks (up to
// two "a.b.c" prefixes, comma-separated, after "-rpt_networks").
bool SV_IsRptAllowedAddress(const netadr_t &adr);
// A platform identifier the server accepts as a tester: one of the
// comma-separated 64-bit numbers after "-rpt_testers" (none by default).
bool SV_IsRptTesterAccount(uint64_t ulPlexoID);
// The server holds a client in the slot, its channel's address is allowed,
// and either the local platform identity has 2 in its low 32 bits or the
// client is authenticated with a listed tester account.
bool SV_IsRptAllowedTester(int nSlot);

// A player slot leaves the server: its role is forgotten and this process's
// own test sessions end.
void ForgetRemotePerfClient(int nPlayerSlot);
// Clears the password of the local test server and of the local tester
// client, and stops the tester's listening.
void RPT_EndLocalSessions();
