// The engine UI's debug panels as their settings and commands reach them:
// the budget and texture budget panels, the panel-tree viewer and the
// profiler panel. Each operation does nothing while its panel does not
// exist; seams/toolsui_panels_seam.cpp answers until the panels are built.
// Main thread only.
#pragma once

bool BudgetPanel_Exists();
void BudgetPanel_Layout();
void BudgetPanel_SetVisible(bool bVisible);
void TextureBudgetPanel_Layout();
// The viewer rebuilds its tree at its next update.
void DrawTree_MarkDirty();
void MProfPanel_RebuildTreeFromRoot();
void MProfPanel_SetVisible(bool bVisible);
