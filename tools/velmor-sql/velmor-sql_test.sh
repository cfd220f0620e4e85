#!/usr/bin/env bash
# Runs velmor-sql on a file and on standard input and compares its exact output.
set -uo pipefail
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # name, expected file, actual file
    if ! cmp -s "$2" "$3"; then
        echo "FAIL: $1"
        echo "  expected: $(od -c "$2" | head -5)"
        echo "  actual:   $(od -c "$3" | head -5)"
        failures=$((failures + 1))
    fi
}

printf 'SELECT A FROM T WHERE B = 1 ORDER BY A' > "$work/in.sql"

printf 'SELECT A FROM T where (B = 1 ) AND (C = 2) ORDER BY A\r\n' > "$work/want"
"$tool" where 'C = 2' --merge "$work/in.sql" > "$work/got"
expect "where --merge from a file" "$work/want" "$work/got"
"$tool" where 'C = 2' --merge < "$work/in.sql" > "$work/got"
expect "where --merge from standard input" "$work/want" "$work/got"

printf 'SELECT A FROM T WHERE B = 1 order by A\r\n,C ' > "$work/want"
"$tool" orderby C --append "$work/in.sql" > "$work/got"
expect "orderby --append" "$work/want" "$work/got"

printf 'SELECT A, COUNT(*) FROM T WHERE B = 1 group by A ORDER BY A\r\n' > "$work/want"
"$tool" groupby 'A, COUNT(*)' A < "$work/in.sql" > "$work/got"
expect "groupby" "$work/want" "$work/got"

printf "'T'\n" > "$work/want"
"$tool" tables "$work/in.sql" > "$work/got"
expect "tables" "$work/want" "$work/got"

printf 'stSymbol\tSELECT\nstDelimitier\t\\r\\n\nstString\t'"'"'a'"'"'\n' > "$work/want"
printf "SELECT\r\n'a'" | "$tool" tokens > "$work/got"
expect "tokens" "$work/want" "$work/got"

printf 'type\tsstUpdate\n' > "$work/want"
printf 'UPDATE T SET A = 1' | "$tool" clauses > "$work/got"
expect "clauses of an UPDATE" "$work/want" "$work/got"

printf 'SELECT * FROM T ORDER BY A WHERE B = 1' | "$tool" where 'C = 2' > "$work/got" 2> "$work/err"
status=$?
printf 'Statement status code is 257\n' > "$work/want"
expect "parser error message" "$work/want" "$work/err"
[ "$status" -eq 1 ] || { echo "FAIL: parser error status $status"; failures=$((failures + 1)); }
[ -s "$work/got" ] && { echo "FAIL: output on parser error"; failures=$((failures + 1)); }

printf "SELECT * FROM T WHERE A = 'open" | "$tool" clauses > /dev/null 2> "$work/err"
printf "No end quote (') found in SQL text for start quote (')\n" > "$work/want"
expect "unclosed quote message" "$work/want" "$work/err"

exit $((failures > 0))
