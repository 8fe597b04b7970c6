// Processor information from cpuid and the kernel's view of the machine.
#include "basis0/platform.h"

#include <algorithm>
#include <cpuid.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <set>
#include <unistd.h>
#include <utility>
#include <x86intrin.h>

namespace {

int CountLogicalProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0)
      return n;
  }
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? int(n) : 1;
}

// Distinct (package, core) pairs from the kernel's topology files.
int CountPhysicalProcessors(int logical) {
  std::set<std::pair<int, int>> cores;
  long configured = sysconf(_SC_NPROCESSORS_CONF);
  for (long cpu = 0; cpu < configured && cpu < 4096; ++cpu) {
    int ids[2] = {-1, -1};
    const char *files[2] = {"physical_package_id", "core_id"};
    for (int k = 0; k < 2; ++k) {
      char path[128];
      snprintf(path, sizeof(path), "/sys/devices/system/cpu/cpu%ld/topology/%s", cpu, files[k]);
      if (FILE *f = fopen(path, "r")) {
        if (fscanf(f, "%d", &ids[k]) != 1)
          ids[k] = -1;
        fclose(f);
      }
    }
    if (ids[1] >= 0)
      cores.insert({ids[0], ids[1]});
  }
  if (cores.empty())
    return logical;
  return std::min(int(cores.size()), logical);
}

// The cycle counter measured against the monotonic clock over a few
// milliseconds of spinning (no sleep, so the scheduler cannot stretch it).
uint64 MeasureCycleCounterHz() {
  timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  uint64 c0 = __rdtsc();
  double elapsed = 0;
  do {
    clock_gettime(CLOCK_MONOTONIC, &t1);
    elapsed = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) * 1e-9;
  } while (elapsed < 0.005);
  uint64 c1 = __rdtsc();
  return uint64(double(c1 - c0) / elapsed);
}

CPUInformation Gather() {
  static char vendor[13] = {};
  static char brand[49] = {};
  CPUInformation pi{};
  pi.m_Size = int(sizeof(pi));
  unsigned a, b, c, d;
  unsigned maxLeaf = __get_cpuid_max(0, nullptr);
  if (maxLeaf >= 1 && __get_cpuid(0, &a, &b, &c, &d)) {
    memcpy(vendor, &b, 4);
    memcpy(vendor + 4, &d, 4);
    memcpy(vendor + 8, &c, 4);
    __get_cpuid(1, &a, &b, &c, &d);
    pi.m_bRDTSC = d & (1u << 4); // TSC
    pi.m_bCMOV = d & bit_CMOV;
    pi.m_bFCMOV = pi.m_bCMOV && (d & (1u << 0)); // FPU present with CMOV
    pi.m_bMMX = d & (1u << 23);                  // MMX
    pi.m_bSSE = d & bit_SSE;
    pi.m_bSSE2 = d & bit_SSE2;
    pi.m_bHT = d & (1u << 28);
    pi.m_bSSE3 = c & bit_SSE3;
    pi.m_bSSSE3 = c & bit_SSSE3;
    pi.m_bSSE41 = c & bit_SSE4_1;
    pi.m_bSSE42 = c & bit_SSE4_2;
    pi.m_bCX16 = c & bit_CMPXCHG16B;
    pi.m_bAVX = (c & bit_AVX) && (c & bit_OSXSAVE);
  }
  unsigned maxExt = __get_cpuid_max(0x80000000, nullptr);
  if (maxExt >= 0x80000001 && __get_cpuid(0x80000001, &a, &b, &c, &d)) {
    pi.m_bSSE4a = c & bit_SSE4a;
    pi.m_b3DNow = d & bit_3DNOW;
  }
  if (maxExt >= 0x80000004) {
    unsigned *out = reinterpret_cast<unsigned *>(brand);
    for (unsigned leaf = 0; leaf < 3; ++leaf)
      __get_cpuid(0x80000002 + leaf, &out[leaf * 4], &out[leaf * 4 + 1], &out[leaf * 4 + 2],
                  &out[leaf * 4 + 3]);
  }
  pi.m_nLogicalProcessors = CountLogicalProcessors();
  pi.m_nPhysicalProcessors = CountPhysicalProcessors(pi.m_nLogicalProcessors);
  pi.m_Speed = pi.m_bRDTSC ? MeasureCycleCounterHz() : 0;
  pi.m_szProcessorID = vendor;
  pi.m_szProcessorBrand = brand;
  return pi;
}

} // namespace

const CPUInformation &GetCPUInformation() {
  static const CPUInformation s_info = Gather();
  return s_info;
}
