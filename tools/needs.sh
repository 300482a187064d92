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

# quietly COMMAND...: runs COMMAND with its output kept aside; on a failure the
# output's last 60 lines are shown, and the script stops with its status.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    if ((status)); then
        echo "$(basename "$0"): failed ($status): $*" >&2
        tail -n 60 "$log" >&2
        rm -f "$log"
        exit "$status"
    fi
    rm -f "$log"
}
