// State the framework's files share inside one module.
#pragma once

class CAppSystemGroup;

// The group whose FindSystem answers AppSystemCreateInterfaceFn: the one
// being started, run or shut down. Each module linking the framework has
// its own.
extern CAppSystemGroup *g_pCurrentAppSystemGroup;
