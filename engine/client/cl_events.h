// Temporary-entity events queued by the server messages of a frame, fired
// into the client library when their time comes. The queue belongs to the
// base client state's side of the engine. Main thread only.
#pragma once

#include <vector>

class ClientClass;

struct CQueuedEvent {
  int m_nClassID = 0; // the class id plus one; 0: no class
  float m_flFireDelay = 0.0f; // client time to fire at; 0: at once
  int m_nFlags = 0;           // 2: reliable
  ClientClass *m_pClientClass = nullptr;
  int m_nBits = 0;
  std::vector<unsigned char> m_Data;
};

void CL_QueueEvent(CQueuedEvent event);
int CL_QueuedEventCount();
const std::vector<CQueuedEvent> &CL_QueuedEvents();
// Fires every due event in arrival order; keeps those still in the future.
// While the client is not fully signed on, every event is dropped.
void CL_FireQueuedEvents();
