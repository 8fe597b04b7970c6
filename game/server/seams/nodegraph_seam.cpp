// Stand-in for the AI node graph's editing operations (see nodegraph_seam.h).
#include "seams/nodegraph_seam.h"

#include "mathlib/vector.h"

int NodeGraph_NodeCount() { return 0; }
bool NodeGraph_NeedsRebuild() { return false; }
int NodeGraph_FindLookedAtNode(CBaseEntity *, int) { return -1; }
int NodeGraph_FindLookedAtLink(CBaseEntity *) { return -1; }
int NodeGraph_NodeEditorId(int) { return -1; }
const char *NodeGraph_NodeTypeName(int) { return "info_node"; }
Vector NodeGraph_NodePosition(int) { return Vector(0, 0, 0); }
void NodeGraph_MarkNodeDeleted(int) {}
void NodeGraph_RestoreNode(int) {}
int NodeGraph_LinkEntityCount(int) { return 0; }
void NodeGraph_LinkEntityIds(int, int, int &startId, int &endId) { startId = endId = -1; }
void NodeGraph_LinkIds(int, int &startId, int &endId) { startId = endId = -1; }
bool NodeGraph_LinkSwitchedOff(int) { return false; }
void NodeGraph_SwitchLinkOff(int) {}
void NodeGraph_SwitchLinkOn(int) {}
bool NodeGraph_PlaceEditorNode(const Vector &, bool, Vector &) { return false; }
void NodeGraph_SpawnEditorNode(const char *, int, const Vector &) {}
