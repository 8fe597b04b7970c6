// Sentences (VOX): named lines of speech made of words, kept in groups, that
// the server library picks and the client speaks. The sentence table is
// read from sentence files; until the sentence reader is built the table
// stays empty, so every lookup misses and every pick reports an invalid
// group. Main thread.
#pragma once

// Reads a sentence file into the sentence table.
void VOX_ReadSentenceFile(const char *pPath);
// The sentence text of a name; *pIndex gets its number, -1 (and null) when
// there is none.
const char *VOX_LookupString(const char *pName, int *pIndex);
// A random sentence of the group not used since the group's list was last
// refilled: writes "!" + group name + number; -1 for an invalid group.
int VOX_GroupPick(int group, char *pName, int nNameLength);
// Writes the sentence of number pick (clamped to the group's last) and
// returns pick + 1; -1 for an invalid group.
int VOX_GroupPickSequential(int group, char *pName, int nNameLength, int pick, int reset);
// Null out of range.
const char *VOX_SentenceNameFromIndex(int index);
// -1 when missing.
int VOX_GroupIndexFromName(const char *pGroupName);
// Null out of range.
const char *VOX_GroupNameFromIndex(int group);
// Seconds; 0 out of range.
float VOX_SentenceLength(int index);
int VOX_SentenceCount();
