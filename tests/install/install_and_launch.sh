#!/usr/bin/env bash
# Installs into a scratch prefix, starts the game for scratch players under Xvfb, and checks their folders,
# that a stored record survives a relaunch, an asset change and a reinstall, and that players stay apart.
# Usage: install_and_launch.sh <build dir> <source dir>
set -u
. "$(dirname "$0")/lib.sh"
need cmake xvfb-run xauth xdotool cmp
unset XDG_DATA_HOME

prefix="$scratch/prefix"
install_prefix "$prefix"
launcher="$prefix/bin/zarvola"
game="$prefix/lib/zarvola/zarvola"
assets="$prefix/share/zarvola/doku"

check "the launcher is installed and executable" test -f "$launcher" -a -x "$launcher"
check "the game is installed off the PATH and executable" test -f "$game" -a -x "$game"
check "nothing but the launcher is installed in bin/" test "$(ls "$prefix/bin")" = zarvola
check "the installed asset folder has the same files as the generated one" \
    test "$(list_files "$assets")" = "$(list_files "$build/game/doku")"
check "no installed asset can be written" test -z "$(find "$assets" -type f -perm /222)"
check "every installed asset has the generated content" diff -r -q "$assets" "$build/game/doku"

home_a="$scratch/home-a"
mkdir -p "$home_a"
folder_a="$home_a/.local/share/zarvola"

# First launch: the folder is made from nothing.
launch first "$launcher" HOME="$home_a"
expect_ran_in first "$game" "$folder_a"
expect_links "$folder_a/doku" "$assets"
check "the first launch left no staging folder behind" test -z "$(find "$home_a/.local/share" -maxdepth 1 -name '.zarvola*')"
if [ -f "$assets/skor.ytl" ]; then
    check "the player starts with their own copy of the shipped record" \
        test -f "$folder_a/doku/skor.ytl" -a ! -L "$folder_a/doku/skor.ytl"
    check "the player's first record equals the shipped one" cmp -s "$folder_a/doku/skor.ytl" "$assets/skor.ytl"
else
    check "no record exists before the player stores one" test ! -e "$folder_a/doku/skor.ytl"
fi

# A record as the game stores it (36 bytes), and a file of the player's own beside it.
head -c 36 /dev/urandom >"$scratch/record-a"
cp "$scratch/record-a" "$folder_a/doku/skor.ytl"
echo "player's own note" >"$folder_a/doku/notlar.txt"

launch relaunch "$launcher" HOME="$home_a"
expect_ran_in relaunch "$game" "$folder_a"
check "the record survives a relaunch" cmp -s "$folder_a/doku/skor.ytl" "$scratch/record-a"
check "a file of the player's own survives a relaunch" test -f "$folder_a/doku/notlar.txt"

# A second player, with XDG_DATA_HOME set, keeps a separate record.
home_b="$scratch/home-b"
data_b="$scratch/data-b"
mkdir -p "$home_b"
launch second "$launcher" HOME="$home_b" XDG_DATA_HOME="$data_b"
expect_ran_in second "$game" "$data_b/zarvola"
expect_links "$data_b/zarvola/doku" "$assets"
check "the second player's folder follows XDG_DATA_HOME, not HOME" test ! -e "$home_b/.local"
check "the second player does not see the first player's record" \
    bash -c '! cmp -s "$1" "$2"' _ "$data_b/zarvola/doku/skor.ytl" "$scratch/record-a"
head -c 36 /dev/urandom >"$scratch/record-b"
cp "$scratch/record-b" "$data_b/zarvola/doku/skor.ytl"
check "the first player's record is untouched by the second player" cmp -s "$folder_a/doku/skor.ytl" "$scratch/record-a"

# Reinstall over the top, then make the installed folder look like a newer version: one asset dropped, a folder
# and a file added. The player's folder also holds a link an older version left behind.
install_prefix "$prefix"
check "the reinstall over the top leaves the asset folder as generated" \
    test "$(list_files "$assets")" = "$(list_files "$build/game/doku")"
dropped="$(list_files "$assets" | grep -v '^skor\.ytl$' | tail -n 1)"
chmod u+w "$assets" "$(dirname "$assets/$dropped")"
mkdir -p "$assets/yeni"
echo new >"$assets/yeni/ek.bin"
echo new >"$assets/ek.bmp"
rm -f "$assets/$dropped"
mkdir -p "$folder_a/doku/eski"
ln -s "$assets/eski/kalan.bin" "$folder_a/doku/eski/kalan.bin"
launch upgraded "$launcher" HOME="$home_a"
expect_ran_in upgraded "$game" "$folder_a"
expect_links "$folder_a/doku" "$assets"
check "the link of a dropped asset is gone" test ! -e "$folder_a/doku/$dropped" -a ! -L "$folder_a/doku/$dropped"
check "the folder of an older version's asset is gone" test ! -e "$folder_a/doku/eski"
check "the record survives a reinstall and an asset change" cmp -s "$folder_a/doku/skor.ytl" "$scratch/record-a"
check "a file of the player's own survives a reinstall" test -f "$folder_a/doku/notlar.txt"
check "the second player's record survives a reinstall" cmp -s "$data_b/zarvola/doku/skor.ytl" "$scratch/record-b"

# One player installing into ~/.local: the installed folder is then that player's game folder.
home_c="$scratch/home-c"
install_prefix "$home_c/.local"
launch local-prefix "$home_c/.local/bin/zarvola" HOME="$home_c"
expect_ran_in local-prefix "$home_c/.local/lib/zarvola/zarvola" "$home_c/.local/share/zarvola"
check "no link was made inside the folder installed into ~/.local" test -z "$(find "$home_c/.local/share/zarvola" -type l)"
head -c 36 /dev/urandom >"$scratch/record-c"
cp "$scratch/record-c" "$home_c/.local/share/zarvola/doku/skor.ytl"
install_prefix "$home_c/.local"
check "a record beside assets installed into ~/.local survives a reinstall" \
    cmp -s "$home_c/.local/share/zarvola/doku/skor.ytl" "$scratch/record-c"

finish
