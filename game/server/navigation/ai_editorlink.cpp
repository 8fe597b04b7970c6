#include "navigation/ai_editorlink.h"

#include "basis1/strtools.h"
#include "os/os_instance.h"
#include "os/os_process.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char *kErrorCaption = "Editor_SendCommand Error";

// Every command text fits this, terminating zero included.
constexpr int kMaxCommand = 2048;

EditorSendResult_t SendFormatted(bool bShowErrors, const char *pFormat, ...) FMTFUNC(2, 3);

EditorSendResult_t SendFormatted(bool bShowErrors, const char *pFormat, ...) {
  char szCommand[kMaxCommand];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(szCommand, sizeof(szCommand), pFormat, args);
  va_end(args);
  return Editor_SendCommand(szCommand, bShowErrors);
}

} // namespace

EditorSendResult_t Editor_SendCommand(const char *pCommand, bool bShowErrors) {
  const char *pText = pCommand ? pCommand : "";
  const os::CopyDataResult result =
      os::SendCopyData(kEditorShellWindowClass, pText, static_cast<uint32_t>(strlen(pText) + 1));
  if (result == os::COPYDATA_ACCEPTED)
    return Editor_OK;
  const bool bRejected = result == os::COPYDATA_DECLINED;
  if (bShowErrors) {
    char szMessage[1024];
    Q_snprintf(szMessage, sizeof(szMessage),
               bRejected
                   ? "Plotwright did not accept the command: \n\n\"%s\"\n\n Make sure the command is valid "
                     "and that Plotwright is still running properly."
                   : "Could not contact Plotwright to send the command: \n\n\"%s\"\n\n Plotwright does not "
                     "appear to be running.",
               pText);
    os::MessageBox(kErrorCaption, szMessage);
  }
  return bRejected ? Editor_BadCommand : Editor_NotRunning;
}

EditorSendResult_t Editor_BeginSession(const char *pMapName, int nMapVersion, bool bShowErrors) {
  return SendFormatted(bShowErrors, "session_begin %s %d", pMapName, nMapVersion);
}

EditorSendResult_t Editor_CheckMapVersion(const char *pMapName, int nMapVersion, bool bShowErrors) {
  return SendFormatted(bShowErrors, "map_check_version %s %d", pMapName, nMapVersion);
}

EditorSendResult_t Editor_CreateNode(const char *pNodeClass, int nEditorId, float x, float y, float z,
                                     bool bShowErrors) {
  return SendFormatted(bShowErrors, "node_create %s %d %g %g %g", pNodeClass, nEditorId, double(x), double(y),
                       double(z));
}

EditorSendResult_t Editor_CreateNodeLink(int nStartId, int nEndId, bool bShowErrors) {
  return SendFormatted(bShowErrors, "nodelink_create %d %d", nStartId, nEndId);
}

EditorSendResult_t Editor_SetEntityKeyValue(const char *pClassName, const Vector &origin, const char *pKey,
                                            const char *pValue, bool bShowErrors) {
  return SendFormatted(bShowErrors, "entity_set_keyvalue %s %f %f %f \"%s\" \"%s\"", pClassName,
                       double(origin.x), double(origin.y), double(origin.z), pKey, pValue);
}

EditorSendResult_t Editor_RotateEntityIncremental(const char *pClassName, const Vector &origin,
                                                  const QAngle &rotation, bool bShowErrors) {
  return SendFormatted(bShowErrors, "entity_rotate_incremental %s %f %f %f %f %f %f", pClassName,
                       double(origin.x), double(origin.y), double(origin.z), double(rotation.x),
                       double(rotation.y), double(rotation.z));
}

EditorSendResult_t Editor_DeleteNode(int nEditorId, bool bShowErrors) {
  return SendFormatted(bShowErrors, "node_delete %d", nEditorId);
}

EditorSendResult_t Editor_DeleteNodeLink(int nStartId, int nEndId, bool bShowErrors) {
  return SendFormatted(bShowErrors, "nodelink_delete %d %d", nStartId, nEndId);
}

EditorSendResult_t Editor_EndSession(bool bShowErrors) { return SendFormatted(bShowErrors, "session_end"); }
