#!/usr/bin/env bash
# Sets up, builds and starts Basepad. Arguments are passed to the program (files to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/basepad "$@"
