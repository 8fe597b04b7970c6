// Touch and ground links: circular doubly linked lists hung on an entity as
// data objects. An entity's touch list holds whom it touches; its ground
// list holds who stands on it. Every start-touch gets exactly one
// end-touch. Main (server) thread only.
#pragma once

#include "basehandle.h"

class CBaseEntity;
struct trace_t;

// The touch has had its start-touch; an end-touch is owed.
constexpr int FTOUCHLINK_START_TOUCH = 0x1;

struct touchlink_t {
  CBaseHandle entityTouched;
  int touchStamp; // the owner's stamp at the last refresh; -1 never expires
  touchlink_t *nextLink;
  touchlink_t *prevLink;
  int flags;
};

struct groundlink_t {
  CBaseHandle entity; // who stands on the owner
  groundlink_t *nextLink;
  groundlink_t *prevLink;
};

// End the touch (its end-touch when owed), unlink and free the link.
void PhysicsRemoveToucher(CBaseEntity *pEntity, touchlink_t *pLink);
// Removes pEntity from pOther's touch list.
void PhysicsNotifyOtherOfUntouch(CBaseEntity *pEntity, CBaseEntity *pOther);
// Ends every touch of the entity (deletion): the others hear their end.
void PhysicsRemoveTouchedList(CBaseEntity *pEntity);
// Removes pEntity from pOther's ground list.
void PhysicsNotifyOtherOfGroundRemoval(CBaseEntity *pEntity, CBaseEntity *pOther);
void PhysicsRemoveGround(CBaseEntity *pOther, groundlink_t *pLink);
void PhysicsRemoveGroundList(CBaseEntity *pEntity);
// The trace of the touch being reported, for touch callbacks.
const trace_t &GetTouchTrace();
// Set while restored entities are re-linked: links are made silently.
void SetTouchFunctionsDisabled(bool bDisabled);
