// The game string pool: every text that entities keep as a name (class,
// target, model names) is stored once, whatever its letter case, and
// entities compare the pooled pointers (string_t). The text first pooled
// keeps its case. The pool is a game system that empties itself after each
// level's entities are gone; code that caches pooled texts across that
// point compares GameStringPoolGeneration() with the value it saw. Main
// (server) thread only.
#pragma once

#include "string_t.h"

// The pooled text equal to the text (ignoring case), adding a copy when
// there is none; null for a null or empty text.
string_t AllocPooledString(const char *pszValue);
// The pooled text equal to the text, or null; never adds.
string_t FindPooledString(const char *pszValue);
// Takes the text out of the pool; its pointer stays readable until the pool
// is emptied at level end.
void RemovePooledString(const char *pszValue);
// Raised every time the pool is emptied.
unsigned int GameStringPoolGeneration();

class IGameSystem;
// The pool's game system ("CGameStringPool"), which the library's start-up
// adds first.
IGameSystem *GameStringSystem();
