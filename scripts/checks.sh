# Sourced by the scripts that prove Kiv with checks of their own (test-windows.sh,
# package-test.sh, package-windows.sh, results-test.sh): each check prints
# "ok" or "FAIL" with what it proves, and finish ends the script with the line
# "N passed, M failed", failing when any check failed. Each line ends with the
# seconds since the check before it, so a slow step shows in the log.
passed=0
failed=0
check_since=$SECONDS
check() { # check <0|1 result> <description>
    local took=$((SECONDS - check_since))
    check_since=$SECONDS
    if [ "$1" = 0 ]; then
        passed=$((passed + 1))
        echo "ok   $2 [${took} s]"
    else
        failed=$((failed + 1))
        echo "FAIL $2 [${took} s]"
    fi
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" = 0 ]
    exit $?
}
