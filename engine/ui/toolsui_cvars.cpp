// Settings and commands of the tools framework, the engine UI and menu
// shell, and the budget, texture budget, panel-tree and profiler panels.
// The settings-only commands act here; the rest belong to the tools
// framework and the engine UI, and run the not-built handler until those
// exist.
#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd.h"
#include "console/cmd_notbuilt.h"
#include "toolsui_panels.h"

namespace {

void BudgetPanelLayoutChanged(IConVar *, const char *, float) { BudgetPanel_Layout(); }

void TextureBudgetPanelLayoutChanged(IConVar *, const char *, float) { TextureBudgetPanel_Layout(); }

void DrawTreeOptionChanged(IConVar *, const char *, float) { DrawTree_MarkDirty(); }

void MProfScopeChanged(IConVar *pConVar, const char *, float) {
  ConMsg("MProf setting scope to %s\n", ConVarRef(pConVar).GetString());
  MProfPanel_RebuildTreeFromRoot();
}

} // namespace

// Engine UI and menu shell.
ConVar r_drawmgui("r_drawmgui", "1", FCVAR_CHEAT, "Enable the rendering of mgui panels");
ConVar menushell_xbox("menushell_xbox", "0");
ConVar mat_drawTitleSafe("mat_drawTitleSafe", "0", 0, "Enable title safe overlay");
ConVar mgui_drawfocus("mgui_drawfocus", "0", 0, "Report which panel is under the mouse.");
ConVar mgui_drawkeyfocus("mgui_drawkeyfocus", "0", 0, "Report which panel has keyboard focus.");

// Budget panel.
ConVar budget_bargraph_background_alpha("budget_bargraph_background_alpha", "128", FCVAR_ARCHIVE,
                                        "how translucent the budget panel is");
ConVar budget_peaks_window("budget_peaks_window", "30", FCVAR_ARCHIVE,
                           "number of frames to look at when figuring out peak frametimes");
ConVar budget_averages_window("budget_averages_window", "30", FCVAR_ARCHIVE,
                              "number of frames to look at when figuring out average frametimes");
ConVar budget_show_peaks("budget_show_peaks", "1", FCVAR_ARCHIVE, "enable/disable peaks in the budget panel");
ConVar budget_show_averages("budget_show_averages", "0", FCVAR_ARCHIVE,
                            "enable/disable averages in the budget panel");
ConVar budget_show_history("budget_show_history", "1", FCVAR_ARCHIVE,
                           "turn history graph off and on. . good to turn off on low end");
ConVar budget_history_numsamplesvisible("budget_history_numsamplesvisible", "100", FCVAR_ARCHIVE,
                                        "number of samples to draw in the budget history window.  The lower the "
                                        "better as far as rendering overhead of the budget panel");
ConVar budget_history_range_ms("budget_history_range_ms", "66.666666667", FCVAR_ARCHIVE,
                               "budget history range in milliseconds", BudgetPanelLayoutChanged);
ConVar budget_panel_bottom_of_history_fraction("budget_panel_bottom_of_history_fraction", ".25", FCVAR_ARCHIVE,
                                               "number between 0 and 1", BudgetPanelLayoutChanged);
ConVar budget_bargraph_range_ms("budget_bargraph_range_ms", "16.6666666667", FCVAR_ARCHIVE,
                                "budget bargraph range in milliseconds", BudgetPanelLayoutChanged);
ConVar budget_background_alpha("budget_background_alpha", "128", FCVAR_ARCHIVE,
                               "how translucent the budget panel is");
ConVar budget_panel_x("budget_panel_x", "0", FCVAR_ARCHIVE,
                      "number of pixels from the left side of the game screen to draw the budget panel",
                      BudgetPanelLayoutChanged);
ConVar budget_panel_y("budget_panel_y", "50", FCVAR_ARCHIVE,
                      "number of pixels from the top side of the game screen to draw the budget panel",
                      BudgetPanelLayoutChanged);
ConVar budget_panel_width("budget_panel_width", "512", FCVAR_ARCHIVE, "width in pixels of the budget panel",
                          BudgetPanelLayoutChanged);
ConVar budget_panel_height("budget_panel_height", "384", FCVAR_ARCHIVE, "height in pixels of the budget panel",
                           BudgetPanelLayoutChanged);

// Panel tree viewer.
ConVar mgui_drawtree("mgui_drawtree", "0", FCVAR_CHEAT,
                     "Draws the mgui panel hiearchy to the specified depth level.");
ConVar mgui_drawtree_visible("mgui_drawtree_visible", "1", 0, "Draw the visible panels.", DrawTreeOptionChanged);
ConVar mgui_drawtree_hidden("mgui_drawtree_hidden", "0", 0, "Draw the hidden panels.", DrawTreeOptionChanged);
ConVar mgui_drawtree_popupsonly("mgui_drawtree_popupsonly", "0", 0,
                                "Draws the mgui popup list in hierarchy(1) or most recently used(2) order.",
                                DrawTreeOptionChanged);
ConVar mgui_drawtree_freeze("mgui_drawtree_freeze", "0", 0, "Set to 1 to stop updating the mgui_drawtree view.",
                            DrawTreeOptionChanged);
ConVar mgui_drawtree_panelptr("mgui_drawtree_panelptr", "0", 0,
                              "Show the panel pointer values in the mgui_drawtree view.", DrawTreeOptionChanged);
ConVar mgui_drawtree_panelalpha("mgui_drawtree_panelalpha", "0", 0,
                                "Show the panel alpha values in the mgui_drawtree view.", DrawTreeOptionChanged);
ConVar mgui_drawtree_render_order("mgui_drawtree_render_order", "0", 0,
                                  "List the mgui_drawtree panels in render order.", DrawTreeOptionChanged);
ConVar mgui_drawtree_bounds("mgui_drawtree_bounds", "0", 0, "Show panel bounds.", DrawTreeOptionChanged);
ConVar mgui_drawtree_draw_selected("mgui_drawtree_draw_selected", "0", 0, "Highlight the selected panel",
                                   DrawTreeOptionChanged);
ConVar mgui_drawtree_scheme("mgui_drawtree_scheme", "0", 0, "Show scheme file for each panel",
                            DrawTreeOptionChanged);

// Texture budget and profiler panels.
ConVar texture_budget_panel_global("texture_budget_panel_global", "0", 0,
                                   "Show global times in the texture budget panel.");
ConVar showbudget_texture("showbudget_texture", "0", FCVAR_CHEAT, "Enable the texture budget panel.");
ConVar showbudget_texture_global_sum("showbudget_texture_global_sum", "0.0f");
ConVar texture_budget_panel_x("texture_budget_panel_x", "0", FCVAR_ARCHIVE,
                              "number of pixels from the left side of the game screen to draw the budget panel",
                              TextureBudgetPanelLayoutChanged);
ConVar texture_budget_panel_y("texture_budget_panel_y", "450", FCVAR_ARCHIVE,
                              "number of pixels from the top side of the game screen to draw the budget panel",
                              TextureBudgetPanelLayoutChanged);
ConVar texture_budget_panel_width("texture_budget_panel_width", "512", FCVAR_ARCHIVE,
                                  "width in pixels of the budget panel", TextureBudgetPanelLayoutChanged);
ConVar texture_budget_panel_height("texture_budget_panel_height", "284", FCVAR_ARCHIVE,
                                   "height in pixels of the budget panel", TextureBudgetPanelLayoutChanged);
ConVar texture_budget_panel_bottom_of_history_fraction("texture_budget_panel_bottom_of_history_fraction", ".25",
                                                       FCVAR_ARCHIVE, "number between 0 and 1",
                                                       TextureBudgetPanelLayoutChanged);
ConVar texture_budget_background_alpha("texture_budget_background_alpha", "128", FCVAR_ARCHIVE,
                                       "how translucent the budget panel is");
ConVar mprof_graph("mprof_graph", "0", 0, "Draw the mprof graph.");
ConVar mprof_graphwidth("mprof_graphwidth", "512", FCVAR_ARCHIVE);
ConVar mprof_graphheight("mprof_graphheight", "256", FCVAR_ARCHIVE);
ConVar mprof_verbose("mprof_verbose", "1", FCVAR_ARCHIVE, "Set to one to show average and peak times");
ConVar mprof_unaccounted_limit("mprof_unaccounted_limit", "0.3", FCVAR_ARCHIVE,
                               "number of milliseconds that a node must exceed to turn red in the mprof panel");
ConVar mprof_warningmsec("mprof_warningmsec", "10", FCVAR_ARCHIVE,
                         "Above this many milliseconds render the label red to indicate slow code.");
ConVar mprof_scope("mprof_scope", "", 0, "Set a specific scope to start showing mprof tree", MProfScopeChanged);

namespace {

void ShowBudget_f() {
  if (!BudgetPanel_Exists())
    return;
  Cbuf_AddText(0, "mprof_on\n");
  BudgetPanel_SetVisible(true);
}

void HideBudget_f() {
  if (!BudgetPanel_Exists())
    return;
  Cbuf_AddText(0, "mprof_off\n");
  BudgetPanel_SetVisible(false);
}

void ShowDrawTree_f() { mgui_drawtree.SetValue(1); }
void HideDrawTree_f() { mgui_drawtree.SetValue(0); }

void ShowTextureBudget_f() {
  texture_budget_panel_global.SetValue(0);
  showbudget_texture.SetValue(1);
}

void ShowTextureBudgetGlobal_f() {
  texture_budget_panel_global.SetValue(1);
  showbudget_texture.SetValue(1);
}

// Both "-" forms: the panel's global mode stays as it was.
void HideTextureBudget_f() { showbudget_texture.SetValue(0); }

void SetMouseEnabled(int nEnabled) {
  ConVarRef mouse("cl_mouseenable", true);
  if (mouse.IsValid())
    mouse.SetValue(nEnabled);
}

void ShowMProf_f() {
  MProfPanel_SetVisible(true);
  SetMouseEnabled(0);
}

void HideMProf_f() {
  MProfPanel_SetVisible(false);
  SetMouseEnabled(1);
}

ConCommand s_ToolUnload("toolunload", Cmd_NotBuilt_f, "Unload a tool.");
ConCommand s_ToolLoad("toolload", Cmd_NotBuilt_f, "Load a tool.");
ConCommand s_PerfUI("perfui", Cmd_NotBuilt_f, "Show/hide the level performance tools UI.", FCVAR_CHEAT);

ConCommand s_MenuShellHide("menushell_hide", Cmd_NotBuilt_f, "Hides the game UI");
ConCommand s_MenuShellActivate("menushell_activate", Cmd_NotBuilt_f, "Shows the game UI");
ConCommand s_MenuShellPreventEscape("menushell_preventescape", Cmd_NotBuilt_f,
                                    "Escape key doesn't hide game UI");
ConCommand s_MenuShellAllowEscapeToShow("menushell_allowescapetoshow", Cmd_NotBuilt_f,
                                        "Escape key allowed to show game UI");
ConCommand s_MenuShellPreventEscapeToShow("menushell_preventescapetoshow", Cmd_NotBuilt_f,
                                          "Escape key doesn't show game UI");
ConCommand s_MenuShellAllowEscape("menushell_allowescape", Cmd_NotBuilt_f,
                                  "Escape key allowed to hide game UI");
ConCommand s_ProgressEnable("progress_enable", Cmd_NotBuilt_f,
                            "Enables the loading progress bar for the next map load.");
ConCommand s_TogglePanel("mgui_togglepanel", Cmd_NotBuilt_f, "show/hide mgui panel by name.");
ConCommand s_DumpPanels("mgui_dump_panels", Cmd_NotBuilt_f, "mgui_dump_panels [visible]");

ConCommand s_AddDebugGroup("mprof_adddebuggroup1", Cmd_NotBuilt_f,
                           "add a new budget group dynamically for debugging");
ConCommand s_ShowBudget("+showbudget", ShowBudget_f, "Shows the budget panel.", FCVAR_CHEAT);
ConCommand s_HideBudget("-showbudget", HideBudget_f, "Hides the budget panel.", FCVAR_CHEAT);

ConCommand s_ShowDrawTree("+mgui_drawtree", ShowDrawTree_f, "Shows the panel tree.");
ConCommand s_HideDrawTree("-mgui_drawtree", HideDrawTree_f, "Hides the panel tree.");
ConCommand s_DrawTreeClear("mgui_drawtree_clear", Cmd_NotBuilt_f, "Clears the panel tree's selection.");

ConCommand s_ShowTextureBudget("+showbudget_texture", ShowTextureBudget_f, "Shows the texture budget panel.",
                               FCVAR_CHEAT);
ConCommand s_HideTextureBudget("-showbudget_texture", HideTextureBudget_f, "Hides the texture budget panel.",
                               FCVAR_CHEAT);
ConCommand s_ShowTextureBudgetGlobal("+showbudget_texture_global", ShowTextureBudgetGlobal_f,
                                     "Shows the texture budget panel with global times.", FCVAR_CHEAT);
ConCommand s_HideTextureBudgetGlobal("-showbudget_texture_global", HideTextureBudget_f,
                                     "Hides the texture budget panel.", FCVAR_CHEAT);
ConCommand s_PrevSibling("mprof_prevsibling", Cmd_NotBuilt_f,
                         "Selects the previous sibling in the mprof graph.");
ConCommand s_NextSibling("mprof_nextsibling", Cmd_NotBuilt_f, "Selects the next sibling in the mprof graph.");
ConCommand s_Parent("mprof_parent", Cmd_NotBuilt_f, "Selects the parent in the mprof graph.");
ConCommand s_Child("mprof_child", Cmd_NotBuilt_f, "Selects the busiest child in the mprof graph.");
ConCommand s_ExpandAll("mprof_expand_all", Cmd_NotBuilt_f, "Expand the whole mprof tree");
ConCommand s_CollapseAll("mprof_collapse_all", Cmd_NotBuilt_f, "Collapse the whole mprof tree");
ConCommand s_ExpandGroup("mprof_expand_group", Cmd_NotBuilt_f,
                         "Expand a budget group in the mprof tree by name");
ConCommand s_ShowMProf("+showmprof", ShowMProf_f, "Shows the mprof panel.");
ConCommand s_HideMProf("-showmprof", HideMProf_f, "Hides the mprof panel.");

} // namespace
