// An interval read from script text as "min,max" (sound parameters), and a
// random value drawn from it.
#pragma once

struct interval_t {
  float start;
  float range;
};

// "min,max" gives {min, max - min}; a single number gives {number, 0}; an
// empty or null text {0, 0}. Commas split the text as strtok does (empty
// fields are skipped); only the first 127 bytes are looked at.
interval_t ReadInterval(const char *pString);

// start + a random value between 0 and range; start exactly when range is 0.
float RandomInterval(const interval_t &interval);

// The random source RandomInterval draws from: a value in [flMin, flMax].
// A stand-in generator until the support library's RandomFloat is wired
// in; tests set their own. Null restores the default.
using IntervalRandomFunc_t = float (*)(float flMin, float flMax);
void SetIntervalRandomFunc(IntervalRandomFunc_t func);
