#!/usr/bin/env bash
# The board page in headless Chromium over a board whose verified names carry markup and code page 1254
# letters: every record is listed in place order, each name shows as its text (escaped, no element made from
# it), and each row links to watching its race. Exits 77 (skipped) without Chromium.
# Usage: board_page_test.sh ZARVOLA_BOARD STAND_IN_VERIFIER
set -euo pipefail
board="$1" stand_in="$2"
chromium="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium" ] || { echo "Chromium is not installed"; exit 77; }
work="$(mktemp -d /tmp/zarvola-board-page.XXXXXX)"
pid=""
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/doku"
# No memory cap on the replays: in a sanitizer build the stand-in reserves more address space than any cap.
(cd "$work" && exec "$board" --database "$work/board.sqlite" --port 0 --verifier "$stand_in" --memory-mib 0) >"$work/out" 2>"$work/err" &
pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/out")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/err" >&2; exit 1; }
send() {  # NAME_HEX PLAYER OPPONENT: a journal the stand-in verifies with these
  printf 'ZVJOURN5\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0NAME=%s;PLAYER=%s;OPPONENT=%s;' "$1" "$2" "$3" |
    curl -sf --data-binary @- "http://127.0.0.1:$port/api/races" >/dev/null
}
# '<img src=x onerror="document.title=1">' and 'Ayşe <b>' in code page 1254; 'Zafer'.
send "$(printf '<img src=x onerror="document.title=1">' | od -An -tx1 | tr -d ' \n')" 3 1
send "$(printf 'Ay\xfee <b>' | od -An -tx1 | tr -d ' \n')" 5 2
send "$(printf 'Zafer' | od -An -tx1 | tr -d ' \n')" 3 0
for _ in $(seq 100); do
  [ "$(curl -sf "http://127.0.0.1:$port/api/records" | python3 -c 'import json,sys; print(json.load(sys.stdin)["total"])')" = 3 ] && break
  sleep 0.1
done
"$chromium" --headless --no-sandbox --disable-gpu --virtual-time-budget=10000 \
  --user-data-dir="$work/profile" --dump-dom "http://127.0.0.1:$port/board.html" >"$work/dom.html" 2>/dev/null
python3 - "$work/dom.html" <<'PY'
import html.parser, sys
class Rows(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cells, self.inRow, self.text, self.elements, self.links = [], None, False, None, [], []
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == 'tr' and attrs.get('class') == 'record':
            self.cells = []
        elif tag == 'td' and self.cells is not None:
            self.text = ''
        elif self.text is not None:
            self.elements.append(tag)
            if tag == 'a':
                self.links.append(attrs.get('href'))
    def handle_endtag(self, tag):
        if tag == 'td' and self.text is not None:
            self.cells.append(self.text)
            self.text = None
        elif tag == 'tr' and self.cells is not None:
            self.rows.append(self.cells)
            self.cells = None
    def handle_data(self, data):
        if self.text is not None:
            self.text += data
page = Rows()
page.feed(open(sys.argv[1], encoding='utf-8').read())
want = [['1', 'Ayşe <b>', '5', '2'], ['2', 'Zafer', '3', '0'], ['3', '<img src=x onerror="document.title=1">', '3', '1']]
got = [r[:4] for r in page.rows]
problems = []
if got != want:
    problems.append('the rows are %r, not %r' % (got, want))
if page.elements != ['a', 'a', 'a']:
    problems.append('the cells hold elements %r besides the three links: a name made markup' % page.elements)
if not all(h and h.startswith('index.html?watch=') for h in page.links):
    problems.append('the Watch links are %r' % page.links)
if 'the race was played by the game' not in open(sys.argv[1], encoding='utf-8').read().replace('\n', ' ') and \
   'played by those rules' not in open(sys.argv[1], encoding='utf-8').read().replace('\n', ' '):
    problems.append('the page does not say what verification proves')
for p in problems:
    print('BOARD PAGE FAIL: ' + p, file=sys.stderr)
print('board page: %d records, names shown as text' % len(page.rows))
sys.exit(1 if problems else 0)
PY
