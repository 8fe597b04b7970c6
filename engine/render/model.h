// A model as the engine's users hold it: a loaded record named by its path.
// The loader (render/imodelloader.h) owns every record for the process's
// life; users keep plain pointers.
#pragma once

constexpr int MAX_MODEL_PATH = 260;

enum modtype_t { mod_bad = 0, mod_brush = 1, mod_sprite = 2, mod_studio = 3 };

struct model_t {
  char szPathName[MAX_MODEL_PATH];
  modtype_t type;
  int nLoadFlags; // the REFERENCE_* kinds of the users that asked for it
};
