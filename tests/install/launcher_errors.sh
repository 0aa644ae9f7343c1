#!/usr/bin/env bash
# Runs the installed launcher against broken installs and unusable homes: each must give one line on stderr,
# a non-zero exit, and leave no game folder (nor any folder it made) behind, and never touch a stored record.
# Usage: launcher_errors.sh <build dir> <source dir>
set -u
. "$(dirname "$0")/lib.sh"
need cmake cmp
unset XDG_DATA_HOME

pristine="$scratch/pristine"
install_prefix "$pristine"

# A player who is not root, so that permissions hold; as root that needs setpriv, otherwise it is us.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null 2>&1; then
        as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    else
        as_player=(none)
    fi
fi

case_no=0
# new_case: a fresh copy of the install and an empty home for the next case; sets prefix, home.
new_case() {
    case_no=$((case_no + 1))
    prefix="$scratch/prefix-$case_no"
    home="$scratch/home-$case_no"
    cp -a "$pristine" "$prefix"
    mkdir -p "$home"
    chmod -R a+rX "$prefix"
    chmod 755 "$home"
}

# run_launcher <name> [command prefix...] -- [VAR=value...]: runs the launcher with no display, saving status and stderr.
run_launcher() {
    local name="$1"
    shift
    local runner=()
    while [ "$1" != -- ]; do runner+=("$1"); shift; done
    shift
    "${runner[@]}" env -u DISPLAY "$@" SDL_VIDEODRIVER=dummy "$prefix/bin/zarvola" \
        >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null
    echo $? >"$scratch/$name.status"
}

# expect_refused <name> <word the message must hold> <folder that must not exist> <home that must stay empty or "">
expect_refused() {
    local name="$1" word="$2" folder="$3" empty_home="$4"
    check "$name: exits non-zero" test "$(cat "$scratch/$name.status")" -ne 0
    check "$name: gives exactly one line on stderr" test "$(wc -l <"$scratch/$name.err")" -eq 1
    check "$name: the line names the launcher and says what is wrong ($word)" \
        grep -qE "^zarvola: .*$word" "$scratch/$name.err"
    check "$name: nothing on stdout" test ! -s "$scratch/$name.out"
    check "$name: no game folder was made" test ! -e "$folder" -a ! -L "$folder"
    if [ -n "$empty_home" ]; then
        check "$name: the home holds nothing afterwards" test -z "$(ls -A "$empty_home" 2>/dev/null)"
    fi
    sed 's/^/    stderr: /' "$scratch/$name.err"
}

new_case
rm -f "$prefix/lib/zarvola/zarvola"
run_launcher missing-game -- HOME="$home"
expect_refused missing-game "executable .*missing" "$home/.local/share/zarvola" "$home"

new_case
rm -rf "$prefix/share/zarvola/doku"
run_launcher missing-assets -- HOME="$home"
expect_refused missing-assets "asset folder .*missing" "$home/.local/share/zarvola" "$home"

new_case
find "$prefix/share/zarvola/doku" -mindepth 1 -delete
run_launcher empty-assets -- HOME="$home"
expect_refused empty-assets "empty" "$home/.local/share/zarvola" "$home"

new_case
rm -rf "$home"
echo "not a folder" >"$home"
run_launcher home-is-a-file -- HOME="$home"
expect_refused home-is-a-file "cannot create the game folder" "$home/.local/share/zarvola" ""
check "home-is-a-file: the file is unchanged" test "$(cat "$home")" = "not a folder"

new_case
run_launcher no-home -- -u HOME
expect_refused no-home "HOME" "$home/.local/share/zarvola" "$home"

new_case
mkdir -p "$home/.local/share"
echo "in the way" >"$home/.local/share/zarvola"
run_launcher folder-is-a-file -- HOME="$home"
expect_refused folder-is-a-file "not a folder" "$home/.local/share/zarvola/doku" ""
check "folder-is-a-file: the file in the way is unchanged" test "$(cat "$home/.local/share/zarvola")" = "in the way"

# A player whose record exists when the install breaks: refused, and the record is as it was.
new_case
mkdir -p "$home/.local/share/zarvola/doku"
head -c 36 /dev/urandom >"$scratch/record"
cp "$scratch/record" "$home/.local/share/zarvola/doku/skor.ytl"
rm -rf "$prefix/share/zarvola/doku"
run_launcher broken-upgrade -- HOME="$home"
expect_refused broken-upgrade "asset folder .*missing" "$home/.local/share/zarvola/doku/harita" ""
check "broken-upgrade: the stored record is untouched" cmp -s "$home/.local/share/zarvola/doku/skor.ytl" "$scratch/record"

if [ "${as_player[0]:-}" = none ]; then
    echo "note: running as root without setpriv; the permission cases are not run"
else
    # A home the player may not write to.
    new_case
    chmod 555 "$home"
    run_launcher unwritable-home "${as_player[@]}" -- HOME="$home"
    expect_refused unwritable-home "cannot create the game folder" "$home/.local/share/zarvola" "$home"

    # XDG_DATA_HOME pointing into a folder the player may not write to, below a writable home.
    new_case
    mkdir -p "$scratch/locked-$case_no"
    chmod 555 "$scratch/locked-$case_no"
    chmod 777 "$home"
    run_launcher unwritable-data "${as_player[@]}" -- HOME="$home" XDG_DATA_HOME="$scratch/locked-$case_no/data"
    expect_refused unwritable-data "cannot create the game folder" "$scratch/locked-$case_no/data" "$home"

    # A failure halfway through the set-up (a shipped record the player cannot read): everything made is removed,
    # including the ~/.local/share folders this run created.
    new_case
    echo "shipped" >"$prefix/share/zarvola/doku/skor.ytl"
    chmod 000 "$prefix/share/zarvola/doku/skor.ytl"
    chmod 777 "$home"
    run_launcher halfway "${as_player[@]}" -- HOME="$home"
    expect_refused halfway "cannot set up the game folder" "$home/.local/share/zarvola" "$home"
fi

finish
