#!/bin/sh
# Runs one phase of the build and prints its wall time, so that growth can be
# watched in CI's log: phase.sh <name> <command...>
name=$1
shift
start=$(date +%s)
"$@"
status=$?
echo "::phase $name took $(($(date +%s) - start)) s"
exit $status
