#!/usr/bin/env bash
# Sets up, builds and runs every test suite (core, CLI and the windows on the offscreen platform).
# Extra CMake arguments are passed to the build, e.g. -DBASEPAD_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh "$@"
cd "${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600
