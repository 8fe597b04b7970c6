// The game server's visibility helpers: the fat visibility set that the
// server library builds from several origins for one client's
// transmission check (one bit per cluster, in a buffer the caller owns),
// the recipients of a multicast by visibility, and entity cluster lists.
// Server-frame thread.
#pragma once

#include "mathlib/vector.h"

struct CPlayerBitVec;
struct EntityClusterInfo;

// Registers the buffer as the fat set and empties it: its size becomes
// (clusters + 7) / 8 bytes; a buffer smaller than that is fatal.
void SV_ResetPVS(unsigned char *pPVS, int nPVSSize);
// ORs the origin's cluster's visibility into the fat set, once per cluster,
// and notes the origin's area.
void SV_AddOriginToFatVisibility(const Vector &origin);
// The fat set, its size in bytes and the areas of its origins, as the
// snapshot code reads them.
const unsigned char *SV_FatPVS();
int SV_FatPVSSize();
int SV_FatPVSAreaCount();
int SV_FatPVSArea(int index);

// Bit i of the output is set for each player slot i whose player hears (with
// bUsePAS) or sees the origin's cluster; a relay always, a split-screen
// player as its owner's slot.
void SV_FindMulticastRecipients(bool bUsePAS, const Vector &origin, CPlayerBitVec &playerBits);

// Fills the clusters, areas, head node and centre of an entity occupying
// the box; the record is clean (no block) on entry.
void SV_BuildClusterListForBounds(const Vector &mins, const Vector &maxs, EntityClusterInfo &info);
