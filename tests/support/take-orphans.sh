# Sourced first by a test script, with the script's arguments: runs the script
# again as a child subreaper (PR_SET_CHILD_SUBREAPER), so that what is orphaned
# under it (a launcher's clock, a compositor's clients) is reaped here and not
# left to init, which does not reap in every container.
if [ -z "${QUORV_TAKES_ORPHANS:-}" ]; then
    export QUORV_TAKES_ORPHANS=1
    exec /usr/bin/python3 -c \
        'import ctypes, os, sys; ctypes.CDLL(None).prctl(36, 1); os.execv(sys.argv[1], sys.argv[1:])' \
        "$0" "$@"
fi
unset QUORV_TAKES_ORPHANS
