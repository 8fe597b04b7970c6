#!/usr/bin/env python3
"""Runs every benchmark program in a folder and prints each kernel's speed
beside its reference: ratio = reference CPU time / project CPU time for the same
work (above 1: the project is faster), from the medians of three runs.

Benchmarks pair up by name: "<kernel>/project" and "<kernel>/reference"
(any arguments follow, e.g. "lzss_compress/text/project/65536"). Benchmarks
without a partner are listed with their time alone.

usage: ratios.py <folder with *_bench programs> [--filter REGEX]
"""
import argparse
import json
import os
import re
import subprocess
import sys


def run(program, bench_filter):
    cmd = [program, '--benchmark_format=json', '--benchmark_repetitions=3',
           '--benchmark_report_aggregates_only=true']
    if bench_filter:
        cmd.append('--benchmark_filter=' + bench_filter)
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    medians = {}
    if result.returncode != 0 or not result.stdout.strip():
        return medians  # nothing matched the filter
    out = result.stdout
    for b in json.loads(out)['benchmarks']:
        if b.get('aggregate_name') == 'median':
            medians[b['run_name']] = b
    return medians


def side(name):
    parts = name.split('/')
    for i, p in enumerate(parts):
        if p in ('project', 'reference'):
            return p, '/'.join(parts[:i] + parts[i + 1:])
    return None, name


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('folder')
    ap.add_argument('--filter', default='')
    args = ap.parse_args()
    programs = sorted(os.path.join(args.folder, f) for f in os.listdir(args.folder)
                      if f.endswith('_bench') and os.access(os.path.join(args.folder, f), os.X_OK))
    if not programs:
        sys.exit('no benchmark programs in ' + args.folder)
    print('%-48s %12s %12s %7s  %s' % ('kernel', 'project', 'reference', 'ratio', 'counters'), flush=True)
    for program in programs:
        medians = run(program, args.filter)
        pairs = {}
        for name, b in medians.items():
            which, key = side(name)
            pairs.setdefault(key, {})[which] = b
        for key in sorted(pairs):
            p = pairs[key].get('project') or pairs[key].get(None)
            r = pairs[key].get('reference')
            if p is None:
                continue
            unit = p['time_unit']
            counters = ' '.join('%s=%.4g' % (k, v) for k, v in sorted(p.items())
                                if k in ('bytes', 'ratio', 'keys', 'fields', 'entities'))
            if r:
                ratio = r['cpu_time'] / p['cpu_time']
                print('%-48s %9.3f %-2s %9.3f %-2s %6.2fx  %s' % (
                    key, p['cpu_time'], unit, r['cpu_time'], r['time_unit'], ratio, counters))
            else:
                print('%-48s %9.3f %-2s %12s %7s  %s' % (key, p['cpu_time'], unit, '-', '-', counters))


if __name__ == '__main__':
    main()
