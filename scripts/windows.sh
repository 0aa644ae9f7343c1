#!/usr/bin/env bash
# Builds the Windows game on Linux: the asset folder with the Linux generator, zarvola.exe with mingw-w64,
# build-windows/zarvola-windows.zip (zarvola.exe with doku/ and the licence) and build-windows/zarvola-setup.exe.
# Usage: scripts/windows.sh            (installs what is missing first, as setup.sh does)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-windows"

# The cross compiler, the installer maker, zip, and what the Linux generator needs to make doku/.
PACKAGES=(
  cmake pkg-config make
  g++-mingw-w64-x86-64-posix
  nsis zip
  build-essential libsdl2-dev libsdl2-mixer-dev libgl-dev libglu1-mesa-dev libpng-dev
  libfreetype-dev fonts-dejavu-core libmp3lame-dev libcurl4-openssl-dev zlib1g-dev
  libz-mingw-w64-dev
)
. "$root/scripts/install_missing.sh"
install_missing "${PACKAGES[@]}"

# The generator is a Linux program: doku/ comes from a Linux build of it alone, and so does the icon,
# drawn by the desktop icon's maker.
cmake -S "$root" -B "$out/assets" -DCMAKE_BUILD_TYPE=Release -DZARVOLA_TESTS=OFF >/dev/null
cmake --build "$out/assets" -j "$(nproc)" --target zarvola_assets zarvola_windows_icon

cmake -S "$root" -B "$out/cmake" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZARVOLA_TESTS="${ZARVOLA_WINDOWS_TESTS:-OFF}" \
  -DZARVOLA_ASSETS_DIR="$out/assets/game" -DZARVOLA_ICON_FILE="$out/assets/packaging/windows-icon/zarvola.ico" \
  >/dev/null
cmake --build "$out/cmake" -j "$(nproc)"

# What players get is made by the build (packaging/windows/installer.cmake): zarvola.exe without its
# symbols, the zip of the game's folder with the licence, and the installer, both holding that same exe.
cp "$out/cmake/shipped/zarvola.exe" "$out/zarvola.exe"
cp "$out/cmake/zarvola-windows.zip" "$out/zarvola-windows.zip"
echo "Built $out/zarvola-windows.zip ($(du -h "$out/zarvola-windows.zip" | cut -f1))"
if [ -f "$out/cmake/zarvola-setup.exe" ]; then
  cp "$out/cmake/zarvola-setup.exe" "$out/zarvola-setup.exe"
  echo "Built $out/zarvola-setup.exe ($(du -h "$out/zarvola-setup.exe" | cut -f1))"
fi
