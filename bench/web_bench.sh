#!/usr/bin/env bash
# The browser edition's figures (bench/web_bench.js) on its own build:
# scripts/web.sh builds it (with puppeteer-core for driving chromium).
#
#   bash bench/web_bench.sh [BUILD] [SECONDS]    (BUILD is bench/run.sh's, unused)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web.sh" --tests >/dev/null
node "$root/bench/web_bench.js" "$root/build/web/site" "${2:-10}"
