// Showing, hiding and clearing the console.
#include "console.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "ui/enginemgui.h"

static ConVar con_enable("con_enable", "0", FCVAR_ARCHIVE, "Allows the console to be activated.");

static void showconsole_f(const CCommand &) {
  IEngineMGui *pUI = EngineMGui();
  if (pUI->IsAppModalPanelOpen() || CommandLine()->FindParm("-noconsole"))
    return;
  if (!con_enable.GetInt() && GetDeveloperLevel() == 0 && !CommandLine()->FindParm("-console") &&
      !CommandLine()->FindParm("-rpt"))
    return;
  pUI->ShowConsole();
  SCR_EndLoadingPlaque();
}
static ConCommand showconsole_command("showconsole", showconsole_f, "Show the console.", FCVAR_DONTRECORD);

static void toggleconsole_f(const CCommand &args) {
  IEngineMGui *pUI = EngineMGui();
  if (!pUI->IsConsoleVisible()) {
    showconsole_f(args);
    return;
  }
  pUI->HideConsole();
  pUI->HideMenuShell();
}
static ConCommand toggleconsole_command("toggleconsole", toggleconsole_f, "Show/hide the console.",
                                        FCVAR_DONTRECORD);

static void hideconsole_f(const CCommand &) {
  if (EngineMGui()->IsConsoleVisible())
    EngineMGui()->HideConsole();
}
static ConCommand hideconsole_command("hideconsole", hideconsole_f, "Hide the console.", FCVAR_DONTRECORD);

static void clear_f(const CCommand &) {
  EngineMGui()->ClearConsole();
  Con_ClearNotify();
}
static ConCommand clear_command("clear", clear_f, "Clear all console output.", FCVAR_DONTRECORD);
