#!/usr/bin/env bash
# The Debian package, proven on this machine: builds kiv_<version>_amd64.deb
# with CPack, checks it with lintian, installs it with apt-get, asks the
# desktop what a .kiv file is and which program opens it, opens an installed
# sample with the installed program under Xvfb (screenshot), validates the
# desktop entry, the AppStream metainfo and the manual page, then purges the
# package and checks that no file of it is left. Needs root (apt-get).
#
#   scripts/package-test.sh [BUILD_DIR]
#
# BUILD_DIR: a configured and built tree of the ci preset (its kiv is packed,
# stripped); without it the script makes its own release build of the program
# alone in build/package. Ends with "N passed, M failed"; exits non-zero on
# any failure.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

source "$root/scripts/checks.sh"

logs=$(mktemp -d /tmp/kiv-package.XXXXXX)
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"
}

# --- Packages -------------------------------------------------------------
# desktop-file-utils and shared-mime-info come first: their triggers enter
# the package's desktop entry and file type into the desktop's caches.
# libfile-mimeinfo-perl gives xdg-mime the shared-mime-info database.
packages=(cmake make lintian desktop-file-utils appstream shared-mime-info xdg-utils
          libfile-mimeinfo-perl man-db groff-base xvfb x11-utils imagemagick dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${missing[*]}"
    apt_get update >/dev/null && apt_get install --no-install-recommends "${missing[@]}" >/dev/null
    check $? "packages installed"
fi

# --- The package ----------------------------------------------------------
version=$(sed -n -E 's/^project\(kiv VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
build=${1:-}
if [ -z "$build" ]; then
    build=build/package
    cmake --preset release -B "$build" -DKIV_BUILD_TESTS=OFF >"$logs/configure.log" 2>&1 &&
        cmake --build "$build" -j2 --target kiv kiv_packaging_docs >"$logs/build.log" 2>&1
    check $? "release build of kiv (log: $logs/build.log)"
else
    cmake --build "$build" -j2 --target kiv kiv_packaging_docs >"$logs/build.log" 2>&1
    check $? "kiv is built in $build (log: $logs/build.log)"
fi
out="$logs/deb"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out") >"$logs/cpack.log" 2>&1
deb="$out/kiv_${version}_amd64.deb"
check "$([ -f "$deb" ] && echo 0 || echo 1)" "CPack builds $(basename "$deb") (log: $logs/cpack.log)"
[ -f "$deb" ] || finish
echo "package: $(stat -c %s "$deb") bytes; Depends: $(dpkg-deb -f "$deb" Depends)"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" && grep -q 'qt6-qpa-plugins' <<<"$depends"
check $? "its dependencies: the libraries by dpkg-shlibdeps (libqt6widgets6 among them), qt6-qpa-plugins"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$logs/lintian.log" 2>&1
status=$?
sed 's/^/    /' "$logs/lintian.log"
check $status "lintian reports no error"

# --- Installed ------------------------------------------------------------
# What is on the machine before, to compare with what the purge leaves.
listing() { find /usr /etc /opt -xdev 2>/dev/null | LC_ALL=C sort; }
dpkg-query -W kiv >/dev/null 2>&1 && apt_get purge kiv >/dev/null 2>&1
listing >"$logs/before.txt"

apt_get install "$deb" >"$logs/install.log" 2>&1
check $? "apt-get install ./$(basename "$deb") (log: $logs/install.log)"
[ -x /usr/bin/kiv ] || finish

said=$(/usr/bin/kiv --version 2>&1)
check "$([ "$said" = "Kiv $version" ] && echo 0 || echo 1)" "kiv --version says \"$said\""

examples=/usr/share/doc/kiv/examples
work=$(mktemp -d /tmp/kiv-package-files.XXXXXX)
cp "$examples/capitals.kiv" "$work/sample.kiv"
filetype=$(xdg-mime query filetype "$work/sample.kiv" 2>&1)
check "$([ "$filetype" = application/x-kiv-test ] && echo 0 || echo 1)" \
    "xdg-mime query filetype sample.kiv: $filetype"
default=$(xdg-mime query default application/x-kiv-test 2>&1)
check "$([ "$default" = bg.kiv.Kiv.desktop ] && echo 0 || echo 1)" \
    "xdg-mime query default application/x-kiv-test: $default"
grep -q '^Exec=kiv %f$' "/usr/share/applications/$default" 2>/dev/null
check $? "the desktop entry starts kiv on the file"

desktop-file-validate "/usr/share/applications/bg.kiv.Kiv.desktop" >"$logs/desktop.log" 2>&1
status=$?
sed 's/^/    /' "$logs/desktop.log"
check $status "desktop-file-validate passes"
appstreamcli validate --no-net /usr/share/metainfo/bg.kiv.Kiv.metainfo.xml >"$logs/appstream.log" 2>&1
status=$?
grep -v '^$' "$logs/appstream.log" | sed 's/^/    /'
check $status "appstreamcli validate --no-net passes"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
    ls /usr/share/icons/hicolor/$size/apps/kiv.* >/dev/null 2>&1 || echo "    no $size icon"
done
[ "$(ls /usr/share/icons/hicolor/*/apps/kiv.* 2>/dev/null | wc -l)" = 7 ]
check $? "the icon in six hicolor sizes and scalable"

# The manual page renders, groff warns of nothing, and every option is in it.
page=$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/kiv.1.gz 2>"$logs/man-warnings.log")
manned=0
for option in --check --convert --question --help --version "EXIT STATUS" EXAMPLES \
    "kiv $examples/capitals.kiv"; do
    grep -q -e "$option" <<<"$page" || { echo "    the manual page lacks $option"; manned=1; }
done
[ -s "$logs/man-warnings.log" ] && { sed 's/^/    /' "$logs/man-warnings.log"; manned=1; }
check $manned "man -l kiv.1.gz renders every option, the exit status and examples with the installed samples"

# The installed program on an installed sample, on a display of its own.
. scripts/xvfb.sh
cleanup() { [ -n "${kiv_pid:-}" ] && kill "$kiv_pid" 2>/dev/null; kiv_stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
if kiv_start_xvfb; then
    DISPLAY=$KIV_XVFB_DISPLAY QT_QPA_PLATFORM=xcb /usr/bin/kiv "$examples/capitals.kiv" \
        >"$logs/kiv.log" 2>&1 &
    kiv_pid=$!
    window=""
    for _ in $(seq 1 80); do
        window=$(DISPLAY=$KIV_XVFB_DISPLAY xwininfo -root -tree 2>/dev/null |
            grep -F '"European capitals"' | head -1 | awk '{print $1}')
        [ -n "$window" ] && break
        sleep 0.25
    done
    check "$([ -n "$window" ] && echo 0 || echo 1)" \
        "the installed kiv opens $examples/capitals.kiv in a window titled \"European capitals\""
    shot="$logs/installed-kiv.png"
    if [ -n "$window" ]; then
        sleep 1
        DISPLAY=$KIV_XVFB_DISPLAY import -window "$window" "$shot" 2>/dev/null
        colours=$(convert "$shot" -format '%k' info: 2>/dev/null || echo 0)
        check "$([ "${colours:-0}" -gt 8 ] && echo 0 || echo 1)" \
            "screenshot of the window, $colours colours: $shot"
    fi
    kill "$kiv_pid" 2>/dev/null
    wait "$kiv_pid" 2>/dev/null
    kiv_pid=""
    kiv_stop_xvfb
else
    check 1 "Xvfb starts"
fi

# --- Purged ---------------------------------------------------------------
apt_get purge kiv >"$logs/purge.log" 2>&1
check $? "apt-get purge kiv (log: $logs/purge.log)"
listing >"$logs/after.txt"
left=$(LC_ALL=C comm -13 "$logs/before.txt" "$logs/after.txt")
gone=$(LC_ALL=C comm -23 "$logs/before.txt" "$logs/after.txt")
[ -n "$left" ] && echo "$left" | sed 's/^/    left: /' | head -20
[ -n "$gone" ] && echo "$gone" | sed 's/^/    gone: /' | head -20
check "$([ -z "$left" ] && [ -z "$gone" ] && echo 0 || echo 1)" \
    "after the purge /usr, /etc and /opt hold the same files as before the install"
grep -l -s 'bg.kiv.Kiv\|x-kiv-test' /usr/share/applications/mimeinfo.cache /usr/share/mime/mime.cache \
    >"$logs/caches.log"
check "$([ -s "$logs/caches.log" ] && echo 1 || echo 0)" "the desktop's caches no longer name Kiv"
ls /var/lib/dpkg/info/kiv.* >/dev/null 2>&1
check "$([ $? = 0 ] && echo 1 || echo 0)" "dpkg keeps no record of kiv"

finish
