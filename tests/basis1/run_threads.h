// Runs one function on several basis0 threads at once and waits for all of
// them. A start gate holds every thread until all exist, so their work
// overlaps as much as the machine allows.
#pragma once

#include "basis0/threadtools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

inline void RunThreads(int count, const std::function<void(int index)> &fn) {
  struct Gate {
    std::atomic<int> ready{0};
    std::atomic<int> total{0};
  } gate;
  struct Ctx {
    const std::function<void(int)> *fn;
    Gate *gate;
    int index;
  };
  gate.total = count;
  std::vector<Ctx> ctx(static_cast<size_t>(count));
  std::vector<ThreadHandle_t> threads;
  for (int i = 0; i < count; ++i) {
    ctx[size_t(i)] = {&fn, &gate, i};
    ThreadHandle_t t = CreateSimpleThread(
        [](void *p) -> unsigned {
          Ctx *c = static_cast<Ctx *>(p);
          c->gate->ready.fetch_add(1);
          while (c->gate->ready.load() < c->gate->total.load())
            ThreadPause();
          (*c->fn)(c->index);
          return 0;
        },
        &ctx[size_t(i)]);
    if (!t) {
      ADD_FAILURE() << "thread " << i << " could not start";
      gate.total = i; // release the ones already waiting
      break;
    }
    threads.push_back(t);
  }
  for (ThreadHandle_t t : threads) {
    EXPECT_TRUE(ThreadJoin(t));
    ReleaseThreadHandle(t);
  }
}
