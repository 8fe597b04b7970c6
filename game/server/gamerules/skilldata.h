// The game rules' skill level and its configuration: each skill level has a
// cfg file ("skill1.cfg" to "skill3.cfg") that sets the sk_ values, run once
// per game (the global state "skill.cfg" remembers it) or whenever forced.
// Main (server) thread only.
#pragma once

// The stored skill level, 1 to 3.
int GameRules_GetSkillLevel();
// Stores the level clamped to [1, 3].
void GameRules_SetSkillLevel(int nLevel);
// Takes the level from "skill" (1 when there is no such variable) and has
// the engine execute "exec skill%d.cfg" at once. Unless forced, does
// nothing when this game has already loaded its skill data.
void GameRules_RefreshSkillData(bool bForce);
