#!/bin/sh
# Installs the Debian packages the build and the tests need; installs nothing
# when everything is already present, so repeated runs cost one dpkg query.
# With --bench it adds the reference libraries the benchmarks compare with.
set -e
PACKAGES="
  build-essential cmake ninja-build ccache pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libbz2-dev libjpeg62-turbo-dev libsdl2-dev lzma-dev liblzma-dev uuid-dev
  clang libclang-rt-14-dev
"
if [ "$1" = "--bench" ]; then
  PACKAGES="$PACKAGES rapidjson-dev"
fi
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "installing:$missing"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing
fi
