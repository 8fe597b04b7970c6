// Change frame lists: for each flat property of an entity's send table, the
// server tick at which it last changed. A packed entity owns one; the packer
// hands it on (or a copy of it) to the entity's next packed state, so it holds
// the entity's whole history, and the delta writer asks it which properties
// changed after a client's acknowledged tick instead of comparing encodings.
// A list is used by one thread at a time (the job packing its entity).
#pragma once

class IChangeFrameList {
public:
  // Destroys the list.
  virtual void DestroyList() = 0;
  virtual int GetPropCount() = 0;
  // Sets the entry of each listed property to tick; answers nProps.
  virtual int StampChangeTick(const int *pPropIndices, int nProps, int tick) = 0;
  // Writes, ascending, every property whose entry is after tick (strictly:
  // a change at the acknowledged tick itself is not sent again) and answers
  // how many. pOut holds at least GetPropCount() entries.
  virtual int ListPropsChangedSince(int tick, int *pOut, int nOutMax) = 0;
  virtual IChangeFrameList *CloneList() = 0;

protected:
  virtual ~IChangeFrameList() = default;
};

// A list of nProperties entries, all at tick: every property counts as
// changed for an acknowledged tick before it.
IChangeFrameList *CreateChangeFrameList(int nProperties, int tick);
