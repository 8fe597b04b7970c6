// Stand-in for the AI node graph (NPC navigation) as the level-editor link's
// editing commands use it. No node network exists yet: no node or link is
// ever found where a player looks, no test hull is free, and the network
// never waits for a rebuild; the operations on found nodes and links are
// never reached until the owner lands.
#pragma once

class CBaseEntity;
class Vector;

// Node types of the looked-at search.
constexpr int NODE_GROUND = 2;
constexpr int NODE_AIR = 3;

// The number of nodes, which gives a new node its editor id.
int NodeGraph_NodeCount();
// Bit 0x10000000 of the network's flag word.
bool NodeGraph_NeedsRebuild();
// The node (or link) nearest to where the player looks; -1 for none.
int NodeGraph_FindLookedAtNode(CBaseEntity *pPlayer, int nodeType);
int NodeGraph_FindLookedAtLink(CBaseEntity *pPlayer);
// A node's editor id, type name ("info_node" or "info_node_air") and position.
int NodeGraph_NodeEditorId(int node);
const char *NodeGraph_NodeTypeName(int node);
Vector NodeGraph_NodePosition(int node);
// Marks the node deleted and the network in need of a rebuild (which also
// leaves link-edit mode); false when there is no such node.
void NodeGraph_MarkNodeDeleted(int node);
// Marks the node restored and asks the network manager for a rebuild.
void NodeGraph_RestoreNode(int node);
// The links of a node that carry a link entity, as pairs of editor ids.
int NodeGraph_LinkEntityCount(int node);
void NodeGraph_LinkEntityIds(int node, int i, int &startId, int &endId);
// A link's two editor ids; whether a link entity switched it off (flag 2).
void NodeGraph_LinkIds(int link, int &startId, int &endId);
bool NodeGraph_LinkSwitchedOff(int link);
// Creates the "info_node_link" entity holding the pair, state off, and
// sets flag 2; or clears flag 2 and removes that entity.
void NodeGraph_SwitchLinkOff(int link);
void NodeGraph_SwitchLinkOn(int link);
// A ground or air node placed at the candidate for the editing hull; false
// when no hull fits there (a red box is drawn at the candidate).
bool NodeGraph_PlaceEditorNode(const Vector &candidate, bool bAir, Vector &nodePosition);
// The node entity of the class made at the position, with the editor id.
void NodeGraph_SpawnEditorNode(const char *pClassName, int nEditorId, const Vector &nodePosition);
