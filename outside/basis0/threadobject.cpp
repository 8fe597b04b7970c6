// The thread object: a thread whose body is a virtual Run.
#include "basis0/dbg.h"
#include "basis0/threadtools.h"

#include <cstdio>

namespace {
thread_local CThread *t_currentThread = nullptr;
}

CThread::CThread() = default;

CThread::~CThread() {
  if (m_handle) {
    // Run belongs to a derived object that is gone by now; a thread still in
    // it is a bug of the derived class, but waiting is safer than leaving it.
    AssertMsg(!IsAlive(), "CThread destroyed while its thread runs");
    ThreadJoin(m_handle);
    ReleaseThreadHandle(m_handle);
  }
}

void CThread::SetName(const char *name) { snprintf(m_name, sizeof(m_name), "%s", name ? name : ""); }

bool CThread::Start(unsigned stackSize) {
  if (IsAlive()) {
    AssertMsg(false, "CThread::Start on a running thread");
    return false;
  }
  if (m_handle) {
    ThreadJoin(m_handle);
    ReleaseThreadHandle(m_handle);
    m_handle = nullptr;
  }
  m_initDone.Reset();
  m_initOk = false;
  m_result = 0;
  m_handle = CreateSimpleThread(ThreadProc, this, stackSize);
  if (!m_handle)
    return false;
  m_initDone.Wait();
  if (!m_initOk) {
    ThreadJoin(m_handle);
    return false;
  }
  return true;
}

bool CThread::IsAlive() const { return m_handle && !ThreadGetExitCode(m_handle, nullptr); }

bool CThread::Join(unsigned timeoutMs) { return ThreadJoin(m_handle, timeoutMs); }

CThread *CThread::GetCurrentCThread() { return t_currentThread; }

unsigned CThread::ThreadProc(void *param) {
  auto *self = static_cast<CThread *>(param);
  t_currentThread = self;
  self->m_threadId.store(ThreadGetCurrentId());
  if (self->m_name[0])
    ThreadSetDebugName(nullptr, self->m_name);
  self->m_initOk = self->Init();
  bool ok = self->m_initOk;
  self->m_initDone.Set();
  if (!ok)
    return 0;
  self->m_result = self->Run();
  self->OnExit();
  t_currentThread = nullptr;
  return unsigned(self->m_result);
}
