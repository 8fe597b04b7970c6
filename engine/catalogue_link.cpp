// Pulls every catalogue file into the program (see catalogue_link.h).
#include "catalogue_link.h"

void EngineCatalogues_Link() {
  SV_LinkCvars();
  SV_LinkCommands();
  NET_LinkCommands();
  Snd_LinkCvars();
  SndSource_LinkCvars();
  Snd_LinkCommands();
  SosOperators_Link();
  GVTV_LinkCommands();
  GameEvents_LinkCommands();
  DataTable_LinkCvars();
  World_LinkCommands();
  DemoEdit_LinkCommands();
  HostMemDiag_LinkCommands();
  ClientPresentation_LinkCvars();
  EngineLogChannels_Link();
  ClientConnect_LinkCvars();
  DemoActions_Link();
  TextureListDownload_LinkCvars();
  Render_LinkCvars();
  Model_LinkCvars();
  LightCache_LinkCvars();
  PaintSave_LinkCvars();
  Profiler_LinkCommands();
  ToolsUI_LinkCvars();
  HostAdmin_LinkCommands();
}
