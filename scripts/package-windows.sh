#!/usr/bin/env bash
# The Windows packages of a built kiv.exe: the MSI (wixl, from
# packaging/kiv.wxs) and the portable ZIP, both in build/package-windows.
# The MSI is proven under Wine in a fresh prefix: it installs silently,
# associates .kiv, a .kiv file started with `start /wait` opens kiv.exe on
# that test, a newer MSI replaces it leaving one Kiv, and uninstalling
# removes its files, shortcut and keys. Works on Debian 12 as root.
#
#   scripts/package-windows.sh KIV_EXE
#
# Ends with the line "N passed, M failed" and exits non-zero on any failure.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ $# != 1 ] || [ ! -f "$1" ]; then
    echo "usage: scripts/package-windows.sh KIV_EXE" >&2
    exit 2
fi
exe=$(realpath "$1")

source "$root/scripts/checks.sh"

# --- Packages -------------------------------------------------------------
source "$(dirname "$0")/packages.sh"
kiv_install windows_packaging
check $? "packages installed"

# --- The MSI and the ZIP --------------------------------------------------
version=$(sed -n -E 's/^project\(kiv VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
out=build/package-windows
logs=$(mktemp -d /tmp/kiv-package-windows.XXXXXX)
mkdir -p "$out"
msi="$out/kiv-$version-x64.msi"
# wixl takes the sources by names relative to the folder it runs in.
sources="$logs/msi-sources"
mkdir -p "$sources"
cp "$exe" "$sources/kiv.exe" && cp resources/kiv.ico packaging/kiv.wxs "$sources/"
wixl_msi() { # wixl_msi <version> <output>
    (cd "$sources" && wixl -a x64 -D Version="$1" -D KivExe=kiv.exe -D KivIcon=kiv.ico \
        -o "$(cd "$root" && realpath -m "$2")" kiv.wxs)
}
wixl_msi "$version" "$msi" >"$logs/wixl.log" 2>&1
check $? "wixl builds $msi (log: $logs/wixl.log)"
# The same program one patch version on, to prove that a newer MSI replaces
# the one installed.
newer_version=$(awk -F. '{print $1 "." $2 "." $3 + 1}' <<<"$version")
newer_msi="$logs/kiv-$newer_version-x64.msi"
wixl_msi "$newer_version" "$newer_msi" >>"$logs/wixl.log" 2>&1
check $? "wixl builds the same program as version $newer_version"
[ -f "$msi" ] && [ -f "$newer_msi" ] || finish
echo "MSI: $(stat -c %s "$msi") bytes"

zip_name="kiv-$version-portable.zip"
staging="$logs/portable/kiv-$version"
mkdir -p "$staging"
cp "$exe" "$staging/kiv.exe" && cp -r examples "$staging/examples" &&
    sed "s/@VERSION@/$version/g" packaging/portable-readme.txt >"$staging/README.txt" &&
    rm -f "$out/$zip_name" &&
    (cd "$logs/portable" && zip -q -r -X "$root/$out/$zip_name" "kiv-$version")
check $? "the portable ZIP $out/$zip_name"
listed=$(unzip -Z1 "$out/$zip_name" 2>/dev/null)
zipped=0
for file in kiv.exe README.txt examples/capitals.kiv examples/vrahove-na-balgariya.kiv \
    examples/vrahove/musala.png examples/capitals.csv; do
    grep -q -x -F "kiv-$version/$file" <<<"$listed" || { echo "    not in the ZIP: $file"; zipped=1; }
done
check $zipped "the ZIP holds kiv.exe, README.txt and the examples with their pictures"

# --- Under Wine -----------------------------------------------------------
. scripts/xvfb.sh
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    kiv_stop_xvfb
    [ -n "${WINEPREFIX:-}" ] && rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
kiv_ensure_display || finish
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/kiv-wine-msi.XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wineboot -i >/dev/null 2>&1
wineserver -w
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
check $? "fresh Wine prefix"

drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Kiv/kiv.exe"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# reg_value <key> <value name, or empty for the default>: the data, one line.
reg_value() {
    local args=(/ve)
    [ -n "$2" ] && args=(/v "$2")
    wine reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' |
        sed -n -E 's/^ +[^ ]*( [^ ]+)* +REG_[A-Z_]+ +(.*)$/\2/p' | head -1
}
# The uninstall entries named Kiv, each as "DisplayVersion".
kiv_entries() {
    wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY/ { name = ""; version = "" }
        /^ +DisplayName +REG_SZ +Kiv$/ { name = 1 }
        /^ +DisplayVersion +REG_SZ/ { version = $3 }
        /^$/ { if (name) print version; name = "" }
        END { if (name) print version }'
}
shortcuts() { find "$drive_c" -iname 'Kiv.lnk' 2>/dev/null; }

wine msiexec /i "$(winepath -w "$msi")" /qn >"$logs/install.log" 2>&1
status=$?
wineserver -w
check $status "msiexec /i $(basename "$msi") /qn installs (status $status)"
cmp -s "$exe" "$installed"
check $? "kiv.exe is in C:\\Program Files\\Kiv"
[ -n "$(shortcuts)" ]
check $? "the Start menu shortcut: $(shortcuts | sed "s|$drive_c/||")"
entries=$(kiv_entries)
check "$([ "$entries" = "$version" ] && echo 0 || echo 1)" \
    "one uninstall entry \"Kiv\", version $version: ${entries//$'\n'/, }"
progid=$(reg_value 'HKCR\.kiv' '')
content_type=$(reg_value 'HKCR\.kiv' 'Content Type')
check "$([ "$progid" = Kiv.Test ] && [ "$content_type" = application/x-kiv-test ] && echo 0 || echo 1)" \
    "HKCR\\.kiv is Kiv.Test, application/x-kiv-test: $progid, $content_type"
command=$(reg_value 'HKCR\Kiv.Test\shell\open\command' '')
check "$([ "$command" = '"C:\Program Files\Kiv\kiv.exe" "%1"' ] && echo 0 || echo 1)" \
    "the open verb: $command"
icon=$(reg_value 'HKCR\Kiv.Test\DefaultIcon' '')
check "$(grep -q -i 'kiv' <<<"$icon" && echo 0 || echo 1)" "Kiv.Test has an icon: $icon"

# A .kiv file in a folder with a space and Cyrillic letters, started as
# Explorer would; the window title is the test's.
tests_dir="$drive_c/тестове на класа"
mkdir -p "$tests_dir"
cp examples/capitals.kiv "$tests_dir/столици.kiv"
wine start /wait /unix "$tests_dir/столици.kiv" >"$logs/start.log" 2>&1 &
start_pid=$!
window=""
for _ in $(seq 1 120); do
    window=$(xwininfo -root -tree 2>/dev/null | grep -F '"European capitals"' | head -1 | awk '{print $1}')
    [ -n "$window" ] && break
    sleep 0.25
done
check "$([ -n "$window" ] && echo 0 || echo 1)" \
    "start /wait столици.kiv opens kiv.exe on that test (window \"European capitals\")"
# msiexec cannot replace or remove kiv.exe while it runs.
wine taskkill /f /im kiv.exe >/dev/null 2>&1
for _ in $(seq 1 40); do kill -0 "$start_pid" 2>/dev/null || break; sleep 0.25; done
kill -0 "$start_pid" 2>/dev/null
check "$([ $? = 0 ] && echo 1 || echo 0)" "start /wait returns when kiv.exe ends"
wineserver -w

wine msiexec /i "$(winepath -w "$newer_msi")" /qn >"$logs/upgrade.log" 2>&1
status=$?
wineserver -w
check $status "msiexec /i of version $newer_version over $version (status $status)"
entries=$(kiv_entries)
check "$([ "$entries" = "$newer_version" ] && echo 0 || echo 1)" \
    "one Kiv is left, version $newer_version: ${entries//$'\n'/, }"
check "$([ "$(shortcuts | wc -l)" = 1 ] && [ -f "$installed" ] && echo 0 || echo 1)" \
    "one kiv.exe and one shortcut after the upgrade"

wine msiexec /x "$(winepath -w "$newer_msi")" /qn >"$logs/uninstall.log" 2>&1
status=$?
wineserver -w
check $status "msiexec /x uninstalls (status $status)"
check "$([ ! -e "$drive_c/Program Files/Kiv" ] && echo 0 || echo 1)" "C:\\Program Files\\Kiv is gone"
check "$([ -z "$(shortcuts)" ] && echo 0 || echo 1)" "the shortcut is gone"
keys_left=""
for key in 'HKCR\.kiv' 'HKCR\Kiv.Test' 'HKLM\Software\Kiv'; do
    wine reg query "$key" >/dev/null 2>&1 && keys_left+=" $key"
done
check "$([ -z "$keys_left" ] && echo 0 || echo 1)" "the keys are gone${keys_left:+ (left:$keys_left)}"
check "$([ -z "$(kiv_entries)" ] && echo 0 || echo 1)" "the uninstall entry is gone"

finish
