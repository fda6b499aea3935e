#!/usr/bin/env bash
# The real program with a settings store that cannot be opened: a clear message, exit code 1.
set -u
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/settings.ini" # a folder where the file should be
out=$(QT_QPA_PLATFORM=offscreen NORVEX_SETTINGS_FILE="$work/settings.ini" timeout 30 "$build/program/norvex-workspace" 2>&1)
code=$?
echo "$out"
[ "$code" = 1 ] || { echo "expected exit code 1, got $code"; exit 1; }
grep -q "settings cannot be opened" <<<"$out" || { echo "no message about the settings"; exit 1; }
echo "ok"
