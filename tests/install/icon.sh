#!/usr/bin/env bash
# Checks the icon generator: valid RGBA PNG headers at each installed size, the same bytes on every run,
# and a refusal (with a message) for sizes it cannot draw.
# Usage: icon.sh <build dir> <source dir>
set -u
. "$(dirname "$0")/lib.sh"
need od cmp
maker="$build/zarvola_icon"
[ -x "$maker" ] || { echo "FAIL: $maker was not built"; exit 1; }

# Big-endian 32-bit number at a byte offset of a file.
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }

for size in 32 48 64 128 256; do
    a="$scratch/a-$size.png"
    b="$scratch/b-$size.png"
    check "size $size: the generator succeeds" "$maker" "$size" "$a"
    "$maker" "$size" "$b"
    check "size $size: starts with the PNG signature" \
        test "$(od -An -tx1 -N8 "$a" | tr -d ' ')" = 89504e470d0a1a0a
    check "size $size: the first chunk is IHDR" test "$(od -An -c -j12 -N4 "$a" | tr -d ' ')" = IHDR
    check "size $size: IHDR says $size x $size" test "$(be32 "$a" 16) $(be32 "$a" 20)" = "$size $size"
    check "size $size: 8-bit RGBA (colour type 6)" test "$(byte "$a" 24) $(byte "$a" 25)" = "8 6"
    check "size $size: two runs give the same bytes" cmp -s "$a" "$b"
    check "size $size: the built icon is the same picture" cmp -s "$a" "$build/packaging/icons/${size}x$size/zarvola.png"
done
check "different sizes are different pictures" bash -c '! cmp -s "$1" "$2"' _ "$scratch/a-32.png" "$scratch/a-48.png"

"$maker" 64 "$scratch/x.png" 128 "$scratch/y.png"
check "several sizes in one call match single calls" \
    bash -c 'cmp -s "$1" "$2" && cmp -s "$3" "$4"' _ "$scratch/x.png" "$scratch/a-64.png" "$scratch/y.png" "$scratch/a-128.png"

for bad in 15 1025 abc 32x ""; do
    "$maker" "$bad" "$scratch/bad.png" 2>"$scratch/bad.err"
    status=$?
    check "size '$bad' is refused with a non-zero exit" test "$status" -ne 0
    check "size '$bad' is refused with a message" test -s "$scratch/bad.err"
    check "size '$bad' writes no file" test ! -e "$scratch/bad.png"
done
"$maker" 32 2>/dev/null
check "a size without a file name is refused" test $? -ne 0
"$maker" 32 "$scratch/no-such-folder/icon.png" 2>"$scratch/bad.err"
check "an unwritable file name is refused" test $? -ne 0 -a -s "$scratch/bad.err"

finish
