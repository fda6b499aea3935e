#!/usr/bin/env bash
# Cross-compiles the Windows program (host code, Windows OS layer, resources) with mingw-w64
# against the Win32 test engine, and checks what the build put into it.
#
#   windows_check.sh <source root> <build folder> <program icon>
set -euo pipefail

root=$1
build=$2
icon=$3

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs mingw-w64)" >&2; exit 1; }
done

cmake -S "$root/host/windows-check" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/host/windows-check/mingw-w64-x86_64.cmake" -DNORVEX_ICON_FILE="$icon" >/dev/null
cmake --build "$build"

exe="$build/program/norvex-workspace.exe"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q "(Windows GUI)" <<<"$headers" || { echo "FAIL: not a GUI program" >&2; exit 1; }
for dll in norvex_engine.dll norvex_connectivity.dll norvex_file_selector.dll norvex_utility.dll norvex_url_launcher.dll; do
  grep -q "DLL Name: $dll" <<<"$headers" || { echo "FAIL: $dll is not linked at load time" >&2; exit 1; }
done
wide_texts=$(strings -el "$exe")
texts=$(strings "$exe")
grep -qx "NORVEX Workspace Enterprise Suite" <<<"$wide_texts" || { echo "FAIL: no version block" >&2; exit 1; }
grep -q "PerMonitorV2" <<<"$texts" || { echo "FAIL: no manifest" >&2; exit 1; }
echo "ok: $exe"
