# Helpers shared by the install tests: scratch folders, checks that report what failed, and a launch under Xvfb.
# Sourced, not run; every test gets <build dir> <source dir> as its arguments.

build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
failures=0

# The tests run this many seconds of game before they look at it.
GAME_SECONDS=2

skip() {
    echo "SKIP: $*"
    exit 77
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
    done
}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

pass() {
    echo "ok: $*"
}

# check <description> <command...>: runs the command and records a failure if it does not succeed.
check() {
    local what="$1"
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/zarvola-install-test.XXXXXX")"
chmod 755 "$scratch"
cleanup() {
    local pid
    for pid in $(cat "$scratch"/run-*/pid 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT

install_prefix() {
    local prefix="$1"
    if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
        cat "$scratch/install.log"
        echo "FAIL: cmake --install into $prefix"
        exit 1
    fi
}

# Files (not folders) below $1, as sorted paths relative to it.
list_files() {
    (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
}

# launch <run-name> <launcher> [VAR=value...]: starts the launcher in its own Xvfb with the given environment,
# lets the game run GAME_SECONDS, records what the game process was, then stops it. Results land in
# $scratch/run-<name>/: exe and cwd (from /proc), windows (X windows of that process), alive (yes/no), stderr.
launch() {
    local name="$1" launcher="$2"
    shift 2
    local out="$scratch/run-$name"
    mkdir -p "$out"
    # Parallel tests each start an X server; a random first display number keeps them from racing for one.
    # A server that cannot be reached is the harness's failure, not the game's: such a start is retried
    # (exit 3), at most three times, before the launcher is run.
    local attempt status
    for attempt in 1 2 3; do
        status=0
        xvfb-run -n $((100 + RANDOM % 800)) -a -s "-screen 0 1024x768x24" \
            env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" bash -c '
        out="$1" launcher="$2" seconds="$3"
        if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
            echo "the X server on $DISPLAY cannot be reached"
            exit 3
        fi
        "$launcher" >"$out/stdout" 2>"$out/stderr" &
        pid=$!
        echo "$pid" >"$out/pid"
        # The launcher replaces itself by the game; wait for that and for the game window, at most 20 s.
        for i in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            [ -n "$(xdotool search --pid "$pid" 2>/dev/null)" ] && break
            sleep 0.2
        done
        sleep "$seconds"
        if kill -0 "$pid" 2>/dev/null; then echo yes >"$out/alive"; else echo no >"$out/alive"; fi
        readlink "/proc/$pid/exe" >"$out/exe" 2>/dev/null
        readlink "/proc/$pid/cwd" >"$out/cwd" 2>/dev/null
        xdotool search --pid "$pid" >"$out/windows" 2>/dev/null
        kill "$pid" 2>/dev/null
        for i in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        exit 0
    ' launch "$out" "$launcher" "$GAME_SECONDS" >>"$out/xvfb.log" 2>&1 || status=$?
        [ "$status" -eq 3 ] || break
    done
    touch "$out/exe" "$out/cwd" "$out/windows" "$out/alive"
}

# expect_ran_in <run-name> <game executable> <folder>: the launched game ran, in that folder, with a window.
expect_ran_in() {
    local out="$scratch/run-$1" game="$2" folder="$3"
    check "$1: the game was still running after $GAME_SECONDS s" grep -qx yes "$out/alive"
    check "$1: the running program is the installed game $game" grep -qxF "$game" "$out/exe"
    check "$1: the game's working folder is $folder" grep -qxF "$folder" "$out/cwd"
    check "$1: the game opened a window" test -s "$out/windows"
    if [ "$(cat "$out/alive")" != yes ] || [ ! -s "$out/windows" ]; then
        echo "--- $1 stderr:"
        cat "$out/stderr" "$out/xvfb.log" 2>/dev/null | head -20
    fi
}

# expect_links <doku folder> <installed asset folder>: a real folder with one link per asset, each to the installed file.
expect_links() {
    local doku="$1" assets="$2" rel bad=0
    check "$doku is a real folder, not a link" test -d "$doku" -a ! -L "$doku"
    while IFS= read -r rel; do
        [ "$rel" = skor.ytl ] && continue
        if [ ! -L "$doku/$rel" ] || [ "$(readlink "$doku/$rel")" != "$assets/$rel" ]; then
            fail "$doku/$rel is not a link to $assets/$rel"
            bad=1
        fi
    done < <(list_files "$assets")
    [ "$bad" -eq 0 ] && pass "every installed asset is linked into $doku"
    while IFS= read -r rel; do
        [ -e "$assets/$rel" ] || { fail "$doku/$rel links to no installed asset"; bad=1; }
    done < <(cd "$doku" && find . -type l | sed 's|^\./||')
    return 0
}
