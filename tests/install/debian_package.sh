#!/usr/bin/env bash
# Builds the Debian package with CPack, lists its contents and declared dependencies, checks both,
# and starts the game from the unpacked package under Xvfb.
# Usage: debian_package.sh <build dir> <source dir>
set -u
. "$(dirname "$0")/lib.sh"
need cpack dpkg-deb dpkg-query dpkg gzip
unset XDG_DATA_HOME

if ! cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
deb="$(ls "$scratch"/package/*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || { echo "FAIL: cpack made no .deb"; exit 1; }
echo "package: $(basename "$deb")"

echo "--- contents"
dpkg-deb -c "$deb" | tee "$scratch/contents"
echo "--- control"
dpkg-deb -f "$deb" | tee "$scratch/control"
echo "---"

arch="$(dpkg --print-architecture)"
check "the file name follows Debian's name_version_arch.deb" test "$(basename "$deb")" = "zarvola_$(dpkg-deb -f "$deb" Version)_$arch.deb"
check "the package is called zarvola" test "$(dpkg-deb -f "$deb" Package)" = zarvola
check "the package is built for $arch" test "$(dpkg-deb -f "$deb" Architecture)" = "$arch"
check "the package sits in the games section" test "$(dpkg-deb -f "$deb" Section)" = games
check "the package has a maintainer and a description" \
    test -n "$(dpkg-deb -f "$deb" Maintainer)" -a -n "$(dpkg-deb -f "$deb" Description)"

# Paths and modes as dpkg-deb -c prints them: "<mode> <owner> <size> <date> <time> ./<path>".
entry() { awk -v p="./$1" '$6 == p { print $1, $2 }' "$scratch/contents"; }
check "the launcher is /usr/games/zarvola, executable, owned by root" test "$(entry usr/games/zarvola)" = "-rwxr-xr-x root/root"
check "the game is /usr/lib/zarvola/zarvola, executable, owned by root" \
    test "$(entry usr/lib/zarvola/zarvola)" = "-rwxr-xr-x root/root"
for file in usr/share/applications/io.github.zarvola.Zarvola.desktop \
    usr/share/metainfo/io.github.zarvola.Zarvola.metainfo.xml usr/share/man/man6/zarvola.6.gz \
    usr/share/doc/zarvola/copyright usr/share/doc/zarvola/changelog.Debian.gz; do
    check "$file is shipped, 0644, owned by root" test "$(entry "$file")" = "-rw-r--r-- root/root"
done
for size in 32 48 64 128 256; do
    check "the ${size}x$size icon is in the hicolor theme" \
        test -n "$(entry usr/share/icons/hicolor/${size}x$size/apps/zarvola.png)"
done
check "nothing else is put on the PATH" \
    test "$(awk '$6 ~ /^\.\/usr\/(s?bin|games)\/./' "$scratch/contents" | wc -l)" -eq 1
missing=0
while IFS= read -r rel; do
    [ "$(entry "usr/share/zarvola/doku/$rel")" = "-rw-r--r-- root/root" ] || { fail "asset $rel is not shipped 0644 by root"; missing=1; }
done < <(list_files "$build/game/doku")
[ "$missing" -eq 0 ] && pass "every generated asset is shipped, 0644, owned by root, in /usr/share/zarvola/doku"
check "the package ships no asset that was not generated" \
    test "$(grep -c '\./usr/share/zarvola/doku/.*[^/]$' "$scratch/contents")" -eq "$(list_files "$build/game/doku" | wc -l)"

# Declared dependencies: the libraries the game links, the GL driver it loads, each a real installed package.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
# One package name per line, alternatives and version constraints dropped.
names="$(tr ",|" "\n\n" <<<"$depends" | sed "s/(.*)//; s/ //g" | grep .)"
for package in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libgl1 libglu1-mesa libgl1-mesa-dri; do
    check "the package depends on $package" grep -qxF "$package" <<<"$names"
done
unknown=0
while IFS= read -r group; do
    found=0
    for package in $(tr "|" " " <<<"$group" | sed "s/([^)]*)//g"); do
        dpkg-query -W -f="\${Status}" "$package" 2>/dev/null | grep -q "install ok installed" && found=1
    done
    [ "$found" -eq 1 ] || { fail "dependency $group names no package installed here"; unknown=1; }
done < <(tr "," "\n" <<<"$depends")
[ "$unknown" -eq 0 ] && pass "every declared dependency is met by a package this machine has installed"

# The unpacked package works as installed: same relative layout, so its launcher finds its game and assets.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
if command -v desktop-file-validate >/dev/null 2>&1; then
    check "the desktop entry passes desktop-file-validate" \
        desktop-file-validate "$root/usr/share/applications/io.github.zarvola.Zarvola.desktop"
else
    echo "note: desktop-file-validate is not installed; the desktop entry is checked by hand only"
fi
desktop="$root/usr/share/applications/io.github.zarvola.Zarvola.desktop"
check "the desktop entry starts the packaged launcher" grep -qx "Exec=/usr/games/zarvola" "$desktop"
check "the desktop entry is shown only while the launcher is installed" grep -qx "TryExec=/usr/games/zarvola" "$desktop"
check "the desktop entry names the installed icon" grep -qx "Icon=zarvola" "$desktop"
check "the desktop entry is a game" grep -qE "^Categories=(.*;)?Game;" "$desktop"

# The changelog and the metadata name the version being packaged.
version="$(dpkg-deb -f "$deb" Version)"
top="$(gzip -dc "$root/usr/share/doc/zarvola/changelog.Debian.gz" | head -n 1)"
check "the changelog's newest entry is for $version (it reads: $top)" \
    grep -qE "^zarvola \($(sed 's/[.+]/\\&/g' <<<"$version")\) " <<<"$top"
newest="$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/io.github.zarvola.Zarvola.metainfo.xml" |
    head -n 1 | cut -d'"' -f2)"
check "the metadata's newest release ($newest) is the packaged upstream version ${version%-*}" test "$newest" = "${version%-*}"

# The copyright file is machine-readable, carries both licences, and every file it names is in the package.
copyright="$root/usr/share/doc/zarvola/copyright"
check "the copyright file is in the machine-readable format" \
    grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$copyright"
check "the copyright file gives the MIT (Expat) licence" grep -qx "License: Expat" "$copyright"
check "the copyright file gives the DejaVu fonts licence" grep -qx "License: bitstream-vera" "$copyright"
# The file patterns of the Files stanzas: the first line's value and its continuation lines.
patterns="$(awk '/^Files:/ { on = 1; sub(/^Files: */, ""); print; next } on && /^ / { sub(/^ +/, ""); print; next } { on = 0 }' "$copyright")"
unmatched=0
while IFS= read -r pattern; do
    [ "$pattern" = "*" ] && continue
    # shellcheck disable=SC2086 # the pattern is meant to be expanded
    matches=$(cd "$root" && ls -d $pattern 2>/dev/null | wc -l)
    [ "$matches" -gt 0 ] || { fail "the copyright file names $pattern, which the package does not ship"; unmatched=1; }
done <<<"$patterns"
[ "$unmatched" -eq 0 ] && pass "every file the copyright file names is in the package ($(wc -l <<<"$patterns") patterns)"
if command -v man >/dev/null 2>&1; then
    check "the manual page formats without a warning" \
        test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man6/zarvola.6.gz" 2>&1 >/dev/null)"
fi

if command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
    mkdir -p "$scratch/home"
    launch unpacked "$root/usr/games/zarvola" HOME="$scratch/home"
    expect_ran_in unpacked "$root/usr/lib/zarvola/zarvola" "$scratch/home/.local/share/zarvola"
    expect_links "$scratch/home/.local/share/zarvola/doku" "$root/usr/share/zarvola/doku"
else
    echo "note: xvfb-run or xdotool is not installed; the unpacked package is not started"
fi

finish
