// The link to the level editor (Plotwright) while a map runs in edit mode:
// one-line text commands sent to the editor's shell window, which accepts
// or rejects each. Every operation answers an EditorSendResult_t; with
// bShowErrors a missing editor or a rejection is also shown in a message
// box. Main (server) thread only; a send waits for the editor's answer.
#pragma once

#include "mathlib/qangle.h"
#include "mathlib/vector.h"

enum EditorSendResult_t {
  Editor_OK = 0,
  Editor_NotRunning = 1,
  Editor_BadCommand = 2,
};

// The editor's shell window class, which its command socket is named after.
inline constexpr const char *kEditorShellWindowClass = "Plotwright_ShellMessageWnd";

EditorSendResult_t Editor_SendCommand(const char *pCommand, bool bShowErrors);

EditorSendResult_t Editor_BeginSession(const char *pMapName, int nMapVersion, bool bShowErrors);
EditorSendResult_t Editor_CheckMapVersion(const char *pMapName, int nMapVersion, bool bShowErrors);
EditorSendResult_t Editor_CreateNode(const char *pNodeClass, int nEditorId, float x, float y, float z,
                                     bool bShowErrors);
EditorSendResult_t Editor_CreateNodeLink(int nStartId, int nEndId, bool bShowErrors);
EditorSendResult_t Editor_SetEntityKeyValue(const char *pClassName, const Vector &origin, const char *pKey,
                                            const char *pValue, bool bShowErrors);
EditorSendResult_t Editor_RotateEntityIncremental(const char *pClassName, const Vector &origin,
                                                  const QAngle &rotation, bool bShowErrors);
EditorSendResult_t Editor_DeleteNode(int nEditorId, bool bShowErrors);
EditorSendResult_t Editor_DeleteNodeLink(int nStartId, int nEndId, bool bShowErrors);
EditorSendResult_t Editor_EndSession(bool bShowErrors);
