// Stands in for the engine UI's debug panels: none exists.
#include "ui/toolsui_panels.h"

bool BudgetPanel_Exists() { return false; }

void BudgetPanel_Layout() {}

void BudgetPanel_SetVisible(bool) {}

void TextureBudgetPanel_Layout() {}

void DrawTree_MarkDirty() {}

void MProfPanel_RebuildTreeFromRoot() {}

void MProfPanel_SetVisible(bool) {}
