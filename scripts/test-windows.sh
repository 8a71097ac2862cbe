#!/usr/bin/env bash
# The Windows program, proven under Wine: cross-builds kiv.exe (static,
# stripped) with MinGW-w64, checks that it needs no DLL beside it, runs the
# end-to-end test over the real windows, the key table, the screen-reader
# (MSAA) test and the model tests under Wine, and starts kiv.exe itself. Works on a fresh Debian 12 machine as root.
#
#   scripts/test-windows.sh                  build and test
#   KIV_SCREENSHOTS=docs scripts/test-windows.sh
#                                            also save screenshots of kiv.exe
#
# Ends with the line "N passed, M failed" and exits non-zero on any failure.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

source "$root/scripts/checks.sh"

# --- Packages -------------------------------------------------------------
source "$root/scripts/packages.sh"
package_lists=(windows)
if [ -n "${KIV_SCREENSHOTS:-}" ]; then
    package_lists+=(screenshots)
fi
kiv_install "${package_lists[@]}"
check $? "packages installed"

# --- Build ----------------------------------------------------------------
build() { # build <preset>
    cmake --preset "$1" >"$logs/configure-$1.log" 2>&1 &&
        nice -n 10 cmake --build --preset "$1" -j"$(nproc)" >"$logs/build-$1.log" 2>&1
}
logs=$(mktemp -d /tmp/kiv-windows.XXXXXX)
# One build: windows-tests only adds the tests to windows-release, so its
# kiv.exe is built with the same flags and differs from the release's only in
# the link's time stamp and checksum. Building the core twice would cost the
# whole command minutes.
build windows-tests
check $? "windows-tests builds kiv.exe, the end-to-end and model tests (log: $logs/build-windows-tests.log)"

exe=build/windows-tests/app/win32/kiv.exe
e2e=build/windows-tests/tests/win32/kiv_e2e.exe
model_tests=build/windows-tests/tests/kiv_model_tests.exe
if [ ! -f "$exe" ] || [ ! -f "$e2e" ]; then
    finish
fi

# --- The executable -------------------------------------------------------
objdump=x86_64-w64-mingw32-objdump
dlls=$($objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort -u)
echo "kiv.exe imports: $(echo $dlls)"
foreign=$(echo "$dlls" | grep -v -E '^(KERNEL32|USER32|GDI32|COMCTL32|MSVCRT|ADVAPI32|SHELL32|OLE32|OLEAUT32|OLEACC|SHLWAPI|BCRYPT|API-MS-WIN-.*|UCRTBASE)\.DLL$' || true)
check "$([ -z "$foreign" ] && echo 0 || echo 1)" "kiv.exe needs only system DLLs${foreign:+ (not: $foreign)}"
headers=$($objdump -p "$exe")
grep -q "Subsystem.*Windows GUI" <<<"$headers"
check $? "kiv.exe is a GUI program without a console window"
grep -q -a "PerMonitorV2" "$exe" && grep -q -a "Microsoft.Windows.Common-Controls" "$exe"
check $? "kiv.exe carries its manifest (common controls 6, per-monitor DPI)"
wide_strings=$(x86_64-w64-mingw32-strings -el "$exe")
grep -q "Kiv relational test" <<<"$wide_strings"
check $? "kiv.exe carries its version resource"
# Under 2 MiB, the size a school's download or USB stick should not notice;
# the build's flags and what kiv.exe links keep it there (the toolchain file).
size=$(stat -c %s "$exe")
check "$([ "$size" -le 2097152 ] && echo 0 || echo 1)" \
    "kiv.exe is $size bytes, at most 2 MiB (2097152)"

# --- Wine on a display ----------------------------------------------------
. scripts/xvfb.sh
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    kiv_stop_xvfb
    [ -n "${WINEPREFIX:-}" ] && rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
kiv_ensure_display
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/kiv-wine.XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wineboot -i >/dev/null 2>&1
wineserver -w
# Wine's own fonts (Marlett draws the caption buttons, Tahoma the menus) are
# not found where Debian puts them; the prefix's Fonts folder is searched.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
# Unmanaged windows close at once instead of waiting for a window manager;
# Wine has no Times New Roman, Liberation Serif has its metrics.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Times New Roman" \
        /d "Liberation Serif" /f >/dev/null 2>&1
check $? "fresh Wine prefix"
wineserver -w

# --- The Win32 tests under Wine ------------------------------------------
# kiv_e2e is the learner's whole test over the real windows; kiv_files_e2e
# runs kiv.exe on the samples and on bad files; kiv_keys types
# every key into every focusable control through the program's own message
# loop; kiv_results_e2e keeps a learner's attempts; kiv_msaa reads the controls through MSAA and hears the WinEvents. Each
# ends with "N passed, M failed".
run_counted() { # run_counted <target> <description> [argument...]
    local target=$1 description=$2 status summary
    local exe="build/windows-tests/tests/win32/$target.exe" log="$logs/$target${KIV_LOG_SUFFIX:-}.log"
    shift 2
    nice -n 10 cmake --build --preset windows-tests -j"$(nproc)" --target "$target" \
        >"$logs/build-$target.log" 2>&1
    check $? "windows-tests builds $target.exe (log: $logs/build-$target.log)"
    [ -f "$exe" ] || return
    timeout 1800 wine "$exe" "$@" >"$log" 2>&1
    status=$?
    grep -E -A3 '^FAIL ' "$log" | head -60
    grep -E '^skip ' "$log"
    summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -1)
    if [ -n "$summary" ]; then
        echo "$description: $summary"
        passed=$((passed + $(echo "$summary" | sed -E 's/^([0-9]+) passed.*/\1/')))
        failed=$((failed + $(echo "$summary" | sed -E 's/^[0-9]+ passed, ([0-9]+) failed.*/\1/')))
    fi
    check "$([ -n "$summary" ] && [ $status = 0 ] && echo 0 || echo 1)" \
        "$description ran to its end (log: $log)"
}
run_counted kiv_e2e "end to end"
# Links that lead out of a test's folder, planted from the Linux side: Wine
# cannot make a Windows link, but it follows these as Windows follows its own.
links=$(mktemp -d /tmp/kiv-links.XXXXXX)
mkdir -p "$links/test" "$links/outside-folder" "$links/test-other"
for f in outside.png outside-folder/x.png test-other/y.png test/inside.png; do
    cp examples/vrahove/musala.png "$links/$f"
done
ln -s ../outside.png "$links/test/file-link.png"
ln -s "$links/outside-folder" "$links/test/folder-link"
ln -s ../test-other/y.png "$links/test/sibling-link.png"
ln -s inside.png "$links/test/inside-link.png"
run_counted kiv_files_e2e "test files" "$(winepath -w "$exe")" "$(winepath -w examples)" \
    "$(winepath -w "$links/test")"
rm -rf "$links"
run_counted kiv_keys "key table"
# The results story hears what is spoken through the recording stand-in for
# uiautomationcore.dll. Its read-only folder is made so from Linux, which
# Wine writes through: the immutable attribute stops root too. The record
# meant for it waits in the outbox; once the attribute is gone, the next
# start moves it there.
locked=$(mktemp -d /tmp/kiv-read-only.XXXXXX)
if chattr +i "$locked" 2>/dev/null; then
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" \
        run_counted kiv_results_e2e "learner results" "$(winepath -w "$locked")"
    chattr -i "$locked"
    KIV_LOG_SUFFIX=-moved run_counted kiv_results_e2e "learner results, the next start" \
        --moved "$(winepath -w "$locked")"
else
    echo "skip the read-only results folder: chattr +i is not possible here"
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" \
        run_counted kiv_results_e2e "learner results"
fi
rm -rf "$locked"
# kiv.exe --collect over a small class folder (one record edited by hand, one
# of another test, files that are no records), its CSVs byte for byte those of
# the Linux kiv over the same folder. Needs the Linux build (scripts/test.sh).
linux_kiv=build/ci/app/qt/kiv
make_folder=build/ci/tests/kiv_make_class_folder
if [ -x "$linux_kiv" ] && [ -x "$make_folder" ]; then
    collect=$(mktemp -d /tmp/kiv-collect.XXXXXX)
    mkdir "$collect/linux" "$collect/windows"
    "$make_folder" "$collect/7a" 6 --hostile >/dev/null
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$linux_kiv" --collect "$collect/7a" \
        --test content/built_in_test.toml --out "$collect/linux" >/dev/null 2>&1
    linux_status=$?
    wine "$exe" --collect "$(winepath -w "$collect/7a")" --test content/built_in_test.toml \
        --out "$(winepath -w "$collect/windows")" >"$logs/collect-wine.log" 2>&1
    wine_status=$?
    same=0
    for f in attempts.csv lines.csv; do
        [ -s "$collect/linux/$f" ] && cmp -s "$collect/linux/$f" "$collect/windows/$f" || same=1
    done
    check "$([ $same = 0 ] && [ $linux_status = 1 ] && [ $wine_status = 1 ] && echo 0 || echo 1)" \
        "kiv.exe --collect writes the Linux kiv's attempts.csv and lines.csv, exit 1 for both (log: $logs/collect-wine.log)"
    rm -rf "$collect"
else
    echo "skip kiv.exe --collect against the Linux kiv: no $linux_kiv (run scripts/test.sh first)"
fi
# The hostile corpus against kiv.exe: --check and --convert on every file and
# each test with a picture opened in the window and closed, within the Linux
# program's bounds, beside the Linux program's figures when it is built, with
# every difference between the two programs' --check listed.
if [ -x "$linux_kiv" ]; then
    scripts/hostile-corpus.sh "$linux_kiv" --wine "$exe"
else
    echo "the hostile corpus against kiv.exe alone: no $linux_kiv to compare with (run scripts/test.sh)"
    scripts/hostile-corpus.sh --no-linux --wine "$exe"
fi
check $? "the hostile corpus under Wine: every run of kiv.exe within its stated bound and 512 MiB, ended by itself, nothing written beside the corpus, every difference from Linux explained"
wineserver -w
# kiv_msaa twice: with Wine's own uiautomationcore.dll, which has no
# notification call, so live region changes are told; then with the
# stand-in beside it, which records the UI Automation notifications.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=b" \
    run_counted kiv_msaa "screen reader (MSAA, live region)"
KIV_LOG_SUFFIX=-uia WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" \
    run_counted kiv_msaa "screen reader (UI Automation notifications)"

# --- Model tests under Wine -----------------------------------------------
if [ -f "$model_tests" ]; then
    model_log="$logs/model-tests.log"
    timeout 300 wine "$model_tests" >"$model_log" 2>&1
    model_status=$?
    grep -E '^\[  FAILED  \]' "$model_log" | sort -u
    model_passed=$(sed -n -E 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$model_log" | tail -1)
    model_failed=$(sed -n -E 's/^ ?([0-9]+) FAILED TESTS?.*/\1/p' "$model_log" | tail -1)
    echo "model tests under Wine: ${model_passed:-0} passed, ${model_failed:-0} failed"
    passed=$((passed + ${model_passed:-0}))
    failed=$((failed + ${model_failed:-0}))
    check "$([ -n "$model_passed" ] && [ $model_status = 0 ] && echo 0 || echo 1)" \
        "model tests ran to their end under Wine (log: $model_log)"
fi

# --- kiv.exe itself -------------------------------------------------------
# xwininfo may print the Cyrillic part of a title garbled; the address is
# plain ASCII.
title="kiv.example.org Kiv"
# start_kiv: kiv.exe on the built-in test; sets kiv_pid, and window to its
# main window's id once it is shown (empty if it never is).
start_kiv() {
    wine "$exe" >/dev/null 2>&1 &
    kiv_pid=$!
    window=""
    for _ in $(seq 1 80); do
        window=$(xwininfo -root -tree 2>/dev/null | grep -F "$title" | head -1 | awk '{print $1}')
        [ -n "$window" ] && break
        sleep 0.25
    done
}
start_kiv
check "$([ -n "$window" ] && echo 0 || echo 1)" "kiv.exe opens its main window"
if [ -n "$window" ]; then
    sleep 1
    kill -0 "$kiv_pid" 2>/dev/null
    check $? "kiv.exe keeps running"
    if [ -n "${KIV_SCREENSHOTS:-}" ]; then
        mkdir -p "$KIV_SCREENSHOTS"
        xdotool mousemove 1 1
        sleep 0.5
        import -window "$window" "$KIV_SCREENSHOTS/screenshot-windows-main.png"
        # The menu item "Color", second in the menu bar, clicked as the learner does.
        xdotool mousemove --window "$window" 49 31 click 1
        sleep 1.5
        xdotool mousemove 1 1
        sleep 0.5
        dialog=$(xdotool search --name "Формиране на цвят" | head -1)
        if [ -n "$dialog" ]; then
            import -window "$dialog" "$KIV_SCREENSHOTS/screenshot-windows-dialog.png"
        fi
        check "$([ -n "$dialog" ] && echo 0 || echo 1)" "screenshots saved in $KIV_SCREENSHOTS"
    fi
fi
kill "$kiv_pid" 2>/dev/null
wineserver -k 2>/dev/null

# A sample test with pictures, its first peak's picture in the picture area.
if [ -n "${KIV_SCREENSHOTS:-}" ]; then
    wine "$exe" examples/vrahove-na-balgariya.kiv >/dev/null 2>&1 &
    kiv_pid=$!
    window=""
    for _ in $(seq 1 80); do
        window=$(xdotool search --name "Върхове на България" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.25
    done
    if [ -n "$window" ]; then
        sleep 1.5
        xdotool mousemove 1 1
        sleep 0.5
        import -window "$window" "$KIV_SCREENSHOTS/screenshot-windows-test-file.png"
    fi
    check "$([ -n "$window" ] && echo 0 || echo 1)" "screenshot of kiv.exe on a sample with pictures"
    kill "$kiv_pid" 2>/dev/null
    wineserver -k 2>/dev/null
fi

# The review after "Оцени", clicked as a learner does at 96 dpi: the first
# left and first right phrase recorded 25 times, "Оцени", then Down through
# the answer lines until the verdict box turns green, "ДА". Points are in the
# X window, which holds the caption and the menu bar.
if [ -n "${KIV_SCREENSHOTS:-}" ]; then
    start_kiv
    shot=1
    if [ -n "$window" ]; then
        sleep 1
        for _ in $(seq 1 25); do
            xdotool mousemove --window "$window" 60 84 click 1 # Slowo(0), first row
            sleep 0.15
            xdotool mousemove --window "$window" 300 84 click 1 # Slowo(1), first row
            sleep 0.15
            xdotool mousemove --window "$window" 122 333 click 1 # "Избрах"
            sleep 0.25
        done
        xdotool mousemove --window "$window" 603 333 click 1 # "Оцени"
        sleep 1
        xdotool mousemove --window "$window" 200 228 click 1 # Slowo(2), line 0
        xdotool mousemove 1 1
        review="$logs/review.png"
        for _ in $(seq 1 25); do
            sleep 0.3
            import -window "$window" "$review"
            # Inside the verdict box Prowerka(1), above its word.
            if [ "$(convert "$review" -format '%[hex:p{703,256}]' info:)" = 00FF00 ]; then
                cp "$review" "$KIV_SCREENSHOTS/screenshot-windows-review.png" && shot=0
                break
            fi
            xdotool key Down
        done
    fi
    check $shot "screenshot of kiv.exe's review with \"ДА\""
    kill "$kiv_pid" 2>/dev/null
    wineserver -k 2>/dev/null
fi


# The MSI and the portable ZIP of this kiv.exe, proven under Wine.
scripts/package-windows.sh "$exe"; check $? "the MSI and the ZIP (scripts/package-windows.sh)"

finish
