#!/usr/bin/env bash
# `dapplo run` as a user runs it: a script given as a file and the same
# script on standard input print the same pinned lines, every line is JSON,
# a failed line makes the status 1, and bad arguments give exit status 2.
set -u
dapplo=$1
root=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

scripts=$root/tests/app/scripts
script=$data/assistant.script
sed "s#\$FIXTURES#$root/tests/fixtures#g" "$scripts/assistant.script" > "$script"
expected=$(cat "$scripts/assistant.expected")

out=$("$dapplo" run --data-dir "$data/file/" "$script")
# The session has failing lines on purpose (a hint committed before one was
# asked for): status 1.
[ $? -eq 1 ] || fail "script file: exit status"
[ "$out" = "$expected" ] || fail "script file: output differs: $out"

out=$("$dapplo" run --data-dir "$data/stdin/" < "$script")
[ $? -eq 1 ] || fail "standard input: exit status"
[ "$out" = "$expected" ] || fail "standard input: output differs: $out"

if command -v python3 > /dev/null; then
  echo "$out" | python3 -c 'import json,sys; [json.loads(l) for l in sys.stdin.read().splitlines()]' ||
    fail "output is not JSON lines"
fi

"$dapplo" run "$script" "$script" > /dev/null 2>&1
[ $? -eq 2 ] || fail "two scripts: expected exit status 2"
"$dapplo" run --bogus > /dev/null 2>&1
[ $? -eq 2 ] || fail "unknown option: expected exit status 2"
"$dapplo" run --data-dir "$data/none/" "$data/missing.script" > /dev/null 2>&1
[ $? -eq 1 ] || fail "missing script: expected exit status 1"

# --help lists the commands of a script, the surface ones among them.
help=$("$dapplo" run --help)
[ $? -eq 0 ] || fail "--help: exit status"
for command in load surface-lost "rotate W H" "touch-began ID X Y" "touch-cancelled ID X Y" "frame [SECONDS]" \
               "render FILE.png" "call NATIVE"; do
  case $help in
    *"$command"*) ;;
    *) fail "--help does not list $command" ;;
  esac
done

[ $failures -eq 0 ] && echo "dapplo run: all checks passed"
exit $failures
