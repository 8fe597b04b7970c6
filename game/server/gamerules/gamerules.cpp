#include "gamerules/gamerules.h"

CGameRules *g_pGameRules = nullptr;
bool g_fGameOver = false;
