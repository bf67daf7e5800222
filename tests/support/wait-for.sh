# Sourced by the test scripts: wait_for SECONDS COMMAND... runs COMMAND until it
# succeeds, at most SECONDS; false when it never did.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}
