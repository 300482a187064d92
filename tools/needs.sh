# Sourced by the project's scripts: needs PROGRAM:PACKAGE ... stops the script
# at once, naming every package that holds a program it lacks (a path, such as
# /usr/bin/time, is looked for as a file). The script's name leads the line.
needs() {
    local lacking=() pair program
    for pair in "$@"; do
        program=${pair%%:*}
        if [[ $program == /* ]]; then
            [ -x "$program" ] && continue
        else
            command -v "$program" >/dev/null && continue
        fi
        lacking+=("${pair##*:}")
    done
    if ((${#lacking[@]})); then
        echo "$(basename "$0") needs what these packages hold: apt-get install ${lacking[*]}" >&2
        exit 1
    fi
}
