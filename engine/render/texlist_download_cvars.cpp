// Settings and commands of the fog and texture-list debug panels, client
// downloads, the colour-correction tools and the console's notify-print
// overlay. The panels and tools are not built yet, so their commands run
// the not-built handler.
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"

// Texture list panel.
ConVar mat_texture_list("mat_texture_list", "0", 0, "For debugging, show a list of used textures per frame");
ConVar mat_texture_list_all("mat_texture_list_all", "0", FCVAR_NEVER_AS_STRING,
                            "If this is nonzero, then the texture list panel will show all currently-loaded "
                            "textures.");
ConVar mat_texture_list_all_frames("mat_texture_list_all_frames", "2", 0,
                                   "How many frames to sample texture memory for all textures.");
ConVar mat_texture_list_view("mat_texture_list_view", "1", FCVAR_NEVER_AS_STRING,
                             "If this is nonzero, then the texture list panel will render thumbnails of "
                             "currently-loaded textures.");
ConVar mat_show_texture_memory_usage("mat_show_texture_memory_usage", "0", FCVAR_NEVER_AS_STRING | FCVAR_CHEAT,
                                     "Display the texture memory usage on the HUD.");
ConVar mat_texture_list_exclude_editing("mat_texture_list_exclude_editing", "0");

// Colour correction.
ConVar mat_colorcorrection("mat_colorcorrection", "1", FCVAR_NOCONSOLE);
ConVar mat_colcorrection_disableentities("mat_colcorrection_disableentities", "0");
ConVar mat_colcorrection_editor("mat_colcorrection_editor", "0");

// The console's notify-print overlay.
ConVar con_drawnotify("con_drawnotify", "1", 0, "Disables drawing of notification area (for taking screenshots).");
ConVar con_nprint_bgalpha("con_nprint_bgalpha", "50", 0, "Con_NPrint background alpha.");
ConVar con_nprint_bgborder("con_nprint_bgborder", "5", 0, "Con_NPrint border size.");

namespace {

void ShowTextureList_f() { mat_texture_list.SetValue(1); }
void HideTextureList_f() { mat_texture_list.SetValue(0); }

// The tools panel that this would show comes with -tools only.
void ColorCorrectionUI_f() {
  if (!CommandLine()->FindParm("-tools"))
    ConMsg("colorcorrectionui is only available when running with -tools!\n");
}

ConCommand s_FogUI("fogui", Cmd_NotBuilt_f, "Show/hide fog control UI.", FCVAR_DONTRECORD);
ConCommand s_ShowTextureList("+mat_texture_list", ShowTextureList_f, "Shows the texture list panel.");
ConCommand s_HideTextureList("-mat_texture_list", HideTextureList_f, "Hides the texture list panel.");
ConCommand
    s_TextureListTxLod("mat_texture_list_txlod", Cmd_NotBuilt_f,
                       "Adjust LOD of the last viewed texture +1 to inc resolution, -1 to dec resolution",
                       FCVAR_DONTRECORD);
ConCommand s_FinishedBuildingMap("vsk_engine_finished_building_map", Cmd_NotBuilt_f,
                                 "Notify engine that we've finished building a map");
ConCommand s_ColorCorrectionUI("colorcorrectionui", ColorCorrectionUI_f, "Show/hide the color correction tools UI.",
                               FCVAR_CHEAT);
ConCommand s_PrintColorCorrection("print_colorcorrection", Cmd_NotBuilt_f,
                                  "Display the color correction layer information.", FCVAR_CHEAT);

} // namespace
