// The temporary-entity dispatcher: sends one-off client events (decals and
// the like) to the players a filter names, after a delay. Entity code
// reaches it through te; the dispatcher decides whether a predicted event
// is suppressed for its own player.
#pragma once

class IRecipientFilter;
class QAngle;
class Vector;

class ITempEntsSystem {
public:
  virtual ~ITempEntsSystem() = default;
  // A decal on a brush entity (entity index 0: the world).
  virtual void BSPDecal(IRecipientFilter &filter, float delay, const Vector *pos, int entity, int index) = 0;
  // A decal projected from pos along angles, at most distance away.
  virtual void ProjectedDecal(IRecipientFilter &filter, float delay, const Vector *pos, const QAngle *angles,
                              float distance, int index) = 0;
  // A decal on an entity's hitbox, traced from start to pos.
  virtual void Decal(IRecipientFilter &filter, float delay, const Vector *pos, const Vector *start,
                     int entity, int hitbox, int index) = 0;
  // A decal on the world at pos.
  virtual void WorldDecal(IRecipientFilter &filter, float delay, const Vector *pos, int index) = 0;
};

// Never null: the library's dispatcher from load on.
extern ITempEntsSystem *te;
