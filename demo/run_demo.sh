#!/usr/bin/env bash
# The first demo: encodes the bundled pictures (tests/fixtures/pictures) as
# wavelet images, decodes them at every scale, and writes PNGs and a contact
# sheet into out/ at the repository top. Called by `./run demo` with the
# build folder; defaults to build/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"
cd "$top"
exec "$build/bin/brantel" demo --out out
