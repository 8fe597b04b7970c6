// The engine's catalogue files register their console variables, commands,
// channels and prototypes as global objects. The engine core is a static
// library, so an object file reaches a module or test program only when
// something in it is referenced: EngineCatalogues_Link references every
// catalogue file, and the files without an outside symbol of their own
// define an empty link function for it.
#pragma once

void EngineCatalogues_Link();

void HostAdmin_LinkCommands(); // host_admin.h

void SV_LinkCommands();
void Snd_LinkCommands();
void SosOperators_Link();
void DemoEdit_LinkCommands();
void GameEvents_LinkCommands();
void World_LinkCommands();
void NET_LinkCommands();
void HostMemDiag_LinkCommands();
void GVTV_LinkCommands();
void SV_LinkCvars();
void Snd_LinkCvars();
void SndSource_LinkCvars();
void ClientPresentation_LinkCvars();
void DataTable_LinkCvars();
void EngineLogChannels_Link();
void ClientConnect_LinkCvars();
void DemoActions_Link();
void TextureListDownload_LinkCvars();
void Render_LinkCvars();
void Model_LinkCvars();
void LightCache_LinkCvars();
void PaintSave_LinkCvars();
void Profiler_LinkCommands();
void ToolsUI_LinkCvars();
