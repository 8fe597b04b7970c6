// Sound-name prefix characters: a sound name may begin with a run of marks
// that steer how it plays ('!' makes it a sentence reference). The server
// tests and strips them when it precaches and starts sounds. Any thread.
#pragma once

constexpr char CHAR_SENTENCE = '!';

// True for a character that may appear in a sound name's leading run.
bool IsSoundChar(char c);
// True when c occurs in the name's leading run of prefix characters.
bool TestSoundChar(const char *pName, char c);
// The name after its leading run of prefix characters; null stays null.
const char *PSkipSoundChars(const char *pName);
