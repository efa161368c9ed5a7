#!/usr/bin/env bash
# `dapplo info` on the samples and on broken files: one valid JSON object per
# file on stdout, log lines on stderr, exit status 1 only for a puzzle whose
# record failed, and nothing written into the data directory.
set -u
dapplo=$1
root=$2
cd "$root"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every line must parse as JSON; prints the value of a key of line N.
field() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.stdin.read().splitlines()[int(sys.argv[1])])[sys.argv[2]]))' "$1" "$2"; }
valid_json() { python3 -c 'import json,sys; [json.loads(l) for l in sys.stdin.read().splitlines()]'; }

out=$("$dapplo" info --data-dir "$data" samples/heart-5x5.xml samples/tree-10x10.xml 2>/dev/null)
status=$?
[ $status -eq 0 ] || fail "samples: exit status $status"
echo "$out" | valid_json || fail "samples: output is not JSON lines: $out"
[ "$(echo "$out" | wc -l)" -eq 2 ] || fail "samples: expected two lines: $out"
[ "$(echo "$out" | field 0 id)" = '"dapplos0101"' ] || fail "heart id: $out"
[ "$(echo "$out" | field 0 formatVersion)" = '"1.0"' ] || fail "heart formatVersion: $out"
[ "$(echo "$out" | field 0 palette)" = '["#F4F1E8", "#2B3A55"]' ] || fail "heart palette: $out"
[ "$(echo "$out" | field 1 width)" = '10' ] || fail "tree width: $out"
[ "$(echo "$out" | field 0 difficultyName)" = '"Very easy"' ] || fail "heart difficulty name: $out"
echo "$out" | grep -q playTime && fail "no save given, yet a playTime: $out"

out=$("$dapplo" info --data-dir "$data" --save samples/saves/heart-5x5-save.xml samples/heart-5x5.xml 2>/dev/null)
[ $? -eq 0 ] || fail "with save: exit status"
[ "$(echo "$out" | field 0 playTime)" = '95' ] || fail "with save playTime: $out"
[ "$(echo "$out" | field 0 solved)" = 'false' ] || fail "with save solved: $out"
[ "$(echo "$out" | field 0 filled)" = '13' ] || fail "with save filled: $out"
[ "$(echo "$out" | field 0 errors)" = '0' ] || fail "with save errors: $out"
[ "$(echo "$out" | field 0 hasUndo)" = 'false' ] || fail "with save hasUndo: $out"
[ "$(echo "$out" | field 0 hasRedo)" = 'false' ] || fail "with save hasRedo: $out"

err=$("$dapplo" info --data-dir "$data" --family tester tests/fixtures/format/bad-clue.xml samples/heart-5x5.xml 2>&1 >"$data.out")
status=$?
out=$(cat "$data.out"); rm -f "$data.out"
[ $status -eq 1 ] || fail "broken file: exit status $status, expected 1"
echo "$out" | valid_json || fail "broken file: output is not JSON lines: $out"
[ "$(echo "$out" | field 0 width)" = '0' ] || fail "broken file width: $out"
echo "$err" | grep -qx 'W/tester: Puzzle CAF XML parse failed: QVDapploFormatData::fromXML: source cell 1,1 holds 12, not -1 to 9' \
  || fail "broken file log line: $err"

out=$("$dapplo" info --data-dir "$data" tests/fixtures/format/no-such-file.xml 2>/dev/null)
[ $? -eq 1 ] || fail "missing file: exit status"
[ "$(echo "$out" | field 0 error)" = '"cannot read tests/fixtures/format/no-such-file.xml: No such file or directory"' ] \
  || fail "missing file error: $out"

"$dapplo" info --data-dir "$data" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no file: usage exit status"

# The whole line of a sample, key by key (the "file" key comes first, and a
# save adds its keys after the puzzle's).
out=$("$dapplo" info --data-dir "$data" samples/heart-5x5.xml 2>/dev/null)
expected='{"file": "samples/heart-5x5.xml", "id": "dapplos0101", "family": "dapplo", "variant": "s", "model": "std", "serialNumber": "0101", "guid": "00000065-0000-4000-8000-0000000c344b", "name": "Heart", "difficulty": 2, "difficultyName": "Very easy", "formatVersion": "1.0", "width": 5, "height": 5, "palette": ["#F4F1E8", "#2B3A55"], "clues": 11}'
[ "$(echo "$out" | python3 -c 'import json,sys; print(json.dumps(json.loads(sys.stdin.read())))')" = "$expected" ] \
  || fail "heart line: $out"
out=$("$dapplo" info --data-dir "$data" --save samples/saves/heart-5x5-save.xml samples/heart-5x5.xml 2>/dev/null)
keys=$(echo "$out" | python3 -c 'import json,sys; print(" ".join(json.loads(sys.stdin.read())))')
[ "$keys" = "file id family variant model serialNumber guid name difficulty difficultyName formatVersion width height palette clues playTime solved filled errors hasUndo hasRedo" ] \
  || fail "keys with a save: $keys"

# Several files: one line each, every log line "P/tag: message", and status 1
# when any puzzle record failed.
err=$("$dapplo" info --data-dir "$data" samples/heart-5x5.xml tests/fixtures/format/not-xml.xml \
  tests/fixtures/format/no-serial-number.xml 2>&1 >"$data.out")
status=$?
out=$(cat "$data.out"); rm -f "$data.out"
[ $status -eq 1 ] || fail "several files: exit status $status"
[ "$(echo "$out" | wc -l)" -eq 3 ] || fail "several files: expected three lines: $out"
[ "$(echo "$out" | field 1 family)" = 'null' ] || fail "unparsable file family: $out"
[ "$(echo "$out" | field 2 id)" = '""' ] || fail "no serial number id: $out"
echo "$err" | grep -vqE '^[VDIWEF]/dapplo: ' && fail "log lines not in P/tag form: $err"
echo "$err" | grep -q '^E/dapplo: QVGenPuzzle::injectParams -> CAF file tests/fixtures/format/not-xml.xml load error. ' \
  || fail "unparsable file log: $err"

# A puzzle opened inside the data directory, with its save and undo queue
# beside it: the files are read, none is touched.
puzzle_dir="$data/dapplo/puzzles/dapplos01/dapplos0101"
mkdir -p "$puzzle_dir"
cp samples/heart-5x5.xml "$puzzle_dir/caf.xml"
cp samples/saves/heart-5x5-save.xml "$puzzle_dir/save.xml"
cp tests/fixtures/model/queue-group.xml "$puzzle_dir/queue.xml"
before=$(cd "$data" && find . -printf '%p %s %T@\n' | sort)
out=$("$dapplo" info --data-dir "$data" --save "$puzzle_dir/save.xml" "$puzzle_dir/caf.xml" 2>/dev/null)
[ "$(echo "$out" | field 0 playTime)" = '95' ] || fail "puzzle in the data directory: $out"
after=$(cd "$data" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "info changed the data directory: $before / $after"
rm -rf "$data/dapplo"

# Without --data-dir the data directory is $XDG_DATA_HOME/dapplo/: the undo
# queue is found there (and left alone), and a command that only reads does
# not even create the directory.
xdg=$(mktemp -d)
XDG_DATA_HOME="$xdg" "$dapplo" info samples/heart-5x5.xml >/dev/null 2>&1 || fail "info with XDG_DATA_HOME"
[ -z "$(ls -A "$xdg")" ] || fail "info wrote under XDG_DATA_HOME: $(find "$xdg")"
mkdir -p "$xdg/dapplo/dapplo/puzzles/dapplos01/dapplos0101"
cp tests/fixtures/model/queue-group.xml "$xdg/dapplo/dapplo/puzzles/dapplos01/dapplos0101/queue.xml"
out=$(XDG_DATA_HOME="$xdg" "$dapplo" info --save samples/saves/heart-5x5-save.xml samples/heart-5x5.xml 2>/dev/null)
[ "$(echo "$out" | field 0 hasUndo)" = 'true' ] || fail "queue under XDG_DATA_HOME not found: $out"
cmp -s tests/fixtures/model/queue-group.xml "$xdg/dapplo/dapplo/puzzles/dapplos01/dapplos0101/queue.xml" \
  || fail "info changed the queue under XDG_DATA_HOME"
rm -rf "$xdg"

[ -z "$(ls -A "$data")" ] || fail "info wrote into the data directory: $(find "$data")"

[ $failures -eq 0 ] && echo "all checks passed"
exit $failures
