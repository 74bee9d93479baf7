#!/usr/bin/env bash
# Installs the tools of the tests that come from the npm registry into
# build/tools (the OpenAPI linter); does nothing when they are there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tools="$top/build/tools"
redocly_version=2.83.0
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends nodejs npm
fi
if [ "$("$tools/node_modules/.bin/redocly" --version 2>/dev/null)" != "$redocly_version" ]; then
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-audit --no-fund --loglevel=error "@redocly/cli@$redocly_version" >/dev/null
fi
