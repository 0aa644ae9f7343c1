# Sourced by the Wine tests: a scratch Wine prefix of our own, made once, quiet, with no
# download prompts for Mono or Gecko (the game needs neither).
# Usage: . wine_prefix.sh PREFIX_DIR
mkdir -p "$1"
export WINEPREFIX="$(cd "$1" && pwd)" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
