#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
# No library includes what it does not link.
python3 scripts/check-layers.py
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
