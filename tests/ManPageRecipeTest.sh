#!/bin/sh
# The scripting recipe of the manual page, taken from the page as it stands
# (the example after "As a recipe"), run against the program built:
#   ManPageRecipeTest.sh MANUAL-PAGE PROGRAM
# With NO87 unset and set, a date prints its sentence and nothing else, and
# what is not a date says so on standard error.
set -eu
page=$1
program=$2
recipe=$(sed -n '/^As a recipe/,/^\.EE/p' "$page" | sed -n '/^\.EX/,/^\.EE/p' | sed '1d;$d' |
    sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g')
[ -n "$recipe" ] || { echo "no recipe after \"As a recipe\" in $page"; exit 1; }
kalendo() { "$program" "$@"; }

# run DATE NO87: what the recipe prints, standard output and standard error joined.
run() {
    date=$1
    if [ -n "$2" ]; then NO87=$2; export NO87; else unset NO87; fi
    eval "$recipe" 2>&1
}

for no87 in "" "on"; do
    for case in "05/02/1990| May 2, 1990 is a Wednesday." "13/02/1990|not a date: 13/02/1990" \
                "/H|not a date: /H"; do
        date=${case%%|*}
        wanted=${case#*|}
        got=$(run "$date" "$no87")
        if [ "$got" != "$wanted" ]; then
            echo "date $date, NO87 \"$no87\": the recipe printed \"$got\", not \"$wanted\""
            exit 1
        fi
    done
done
echo "the manual page's recipe: right with NO87 unset and set"
