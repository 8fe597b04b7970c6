// The queued packet sender: a high-priority thread that holds delayed
// datagrams (later split pieces, delayed replies) in a heap ordered by send
// time and sends each when its millisecond comes, whatever the frame rate.
// The rest of the engine reaches it through g_pQueuedPacketSender; tests may
// point that at their own recorder.
#pragma once

#include "net.h"

#include "basis0/threadtools.h"
#include "basis1/utlvector.h"

struct sockaddr;

class IQueuedPacketSender {
public:
  virtual bool Setup() = 0;
  virtual void Shutdown() = 0;
  virtual bool IsRunning() = 0;
  virtual void ClearQueuedPacketsForChannel(INetSocketChannel *pChan) = 0;
  virtual void QueuePacket(INetSocketChannel *pChan, int hSocket, const unsigned char *pData, int len,
                           const sockaddr *to, int tolen, uint32 msecDelay) = 0;
  virtual bool HasQueuedPackets(const INetSocketChannel *pChan) const = 0;

protected:
  ~IQueuedPacketSender() = default;
};

extern IQueuedPacketSender *g_pQueuedPacketSender;

class CQueuedPacketSender final : public CThread, public IQueuedPacketSender {
public:
  static constexpr int MAX_QUEUED_PACKETS = 1024;
  static constexpr uint32 IDLE_WAIT_MS = 50;

  // The millisecond clock (Plat_MSTime unless a test gives another).
  using ClockFn = uint32 (*)();
  explicit CQueuedPacketSender(ClockFn pfnClock = nullptr);
  ~CQueuedPacketSender() override;

  bool Setup() override;
  void Shutdown() override;
  bool IsRunning() override;
  void ClearQueuedPacketsForChannel(INetSocketChannel *pChan) override;
  void QueuePacket(INetSocketChannel *pChan, int hSocket, const unsigned char *pData, int len, const sockaddr *to,
                   int tolen, uint32 msecDelay) override;
  bool HasQueuedPackets(const INetSocketChannel *pChan) const override;

  // One pass of the thread's body: sends every entry due at the clock's
  // time and answers how long to wait for the next one (at most the idle
  // wait). Public so that tests drive it without the thread.
  uint32 SendDuePackets();
  int QueuedCount() const;

private:
  struct Entry_t {
    uint32 unSendTime;
    uint32 unOrder; // arrival order among entries due at the same millisecond
    INetSocketChannel *pChannel; // only compared, never used
    int hSocket;
    CUtlVector<unsigned char> to;
    CUtlVector<unsigned char> data;
  };
  // Heap order: the clock may wrap, so times compare by their difference.
  static bool Later(const Entry_t *a, const Entry_t *b) {
    const int32 diff = int32(a->unSendTime - b->unSendTime);
    return diff != 0 ? diff > 0 : int32(a->unOrder - b->unOrder) > 0;
  }
  void FreeAll();
  int Run() override;

  ClockFn m_pfnClock;
  CUtlVector<Entry_t *> m_Heap; // std heap order, earliest send time on top
  mutable CThreadMutex m_Mutex;
  CThreadEvent m_Wake;
  std::atomic<bool> m_bExit{false};
  int m_nRefusalsReported = 0;
  uint32 m_unNextOrder = 0;
};
