// The server's two ban lists: IP filters (address and mask) and user
// filters (network ids), managed by the ban commands, written to the ban
// files and listed by remote access. Engine-wide, memory only. Admission
// does not read them; a ban acts on a player when it is added, and the
// packet filter (Filter_ShouldDiscard) reads the IP list. Main thread only.
#pragma once

#include "iclient.h"

#include "basis1/netadr.h"
#include "basis1/utlvector.h"

// 16 bytes: one mask byte per octet (255 where the filter names the octet),
// the octets in address order; compare 0xFFFFFFFF marks an address that
// could not be read.
struct ipfilter_t {
  union {
    uint32 u32;
    uint8 b[4];
  } mask, compare;
  float banEndTime; // host real time; 0 = permanent
  float banTime;    // minutes as given; 0 = permanent
};
static_assert(sizeof(ipfilter_t) == 16);

struct userfilter_t {
  USERID_t userid;
  float banEndTime;
  float banTime;
};
static_assert(sizeof(userfilter_t) == 32);

constexpr int MAX_IPFILTERS = 32768;
constexpr int MAX_USERFILTERS = 32768;
constexpr uint32 IPFILTER_UNREADABLE = 0xFFFFFFFFu;

extern CUtlVector<ipfilter_t> g_IPFilters;
extern CUtlVector<userfilter_t> g_UserFilters;

// "a.b.c.d": up to four numbers separated by any one character; an octet
// whose low 8 bits are 0, and any missing one, is a wildcard. Prints
// "Bad filter address" and answers false for text that is no number.
bool StringToFilter(const char *pText, ipfilter_t *pFilter);
// A record from "PLEXO_<instance>:<low bit>:<rest>" (shared storage).
USERID_t *StringToNetworkID(const char *pText);
// "PLEXO_<instance>:<low bit>:<rest>" for a platform identity.
const char *NetworkIDText(const USERID_t &id);
// With "sv_filterban" 1 a listed address is discarded; with another
// non-zero value only listed addresses are kept. Lapsed timed bans are
// dropped on the way.
bool Filter_ShouldDiscard(const netadr_t &adr);
