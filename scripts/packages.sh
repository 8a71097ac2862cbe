# The Debian packages that Kiv's scripts need, in one place, by what they are
# for; sourced by every script that installs anything. kiv_install LIST...
# installs the packages of the named lists that are missing (one apt-get
# update first, only when something is missing), as root or through sudo.

# Building Kiv and its Qt program, and the tests on Linux.
kiv_packages_build=(cmake g++ make pkg-config lld
    qt6-base-dev libgl-dev libglx-dev libxkbcommon-dev
    libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
    libtomlplusplus-dev libxml2-dev zlib1g-dev libssl-dev nlohmann-json3-dev
    clang-14 libclang-rt-14-dev clang-format)
# A display, screenshots and timing.
kiv_packages_display=(fonts-liberation xvfb xauth x11-utils imagemagick hyperfine time)
# The screen reader and the accessibility bus.
kiv_packages_screen_reader=(dbus dbus-x11 at-spi2-core libatspi2.0-dev xdotool
    orca python3-pyatspi python3-speechd speech-dispatcher speech-dispatcher-espeak-ng
    espeak-ng libao4)
# The records through a validator, the report in a browser, a session manager.
kiv_packages_results=(chromium poppler-utils x11-session-utils x11-xserver-utils)
# kiv.exe: the cross compiler and Wine.
kiv_packages_windows=(cmake make g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest
    libz-mingw-w64-dev wine wine64 fonts-wine fonts-liberation xvfb x11-utils time)
# Screenshots of kiv.exe.
kiv_packages_screenshots=(xdotool imagemagick)
# The MSI and the portable ZIP.
kiv_packages_windows_packaging=(msitools wixl zip unzip wine wine64 xvfb x11-utils)

# Node.js and npm may come from elsewhere than Debian (their packages then
# conflict): they are asked for by command, not by package.
kiv_commands_node=(node:nodejs npm:npm)

kiv_install() { # kiv_install LIST... (build display screen_reader results windows ...)
    local list name missing=()
    for list in "$@"; do
        if [ "$list" = node ]; then
            local pair
            for pair in "${kiv_commands_node[@]}"; do
                command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
            done
            continue
        fi
        local -n packages="kiv_packages_$list"
        for name in "${packages[@]}"; do
            dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
                missing+=("$name")
        done
        unset -n packages
    done
    [ "${#missing[@]}" -gt 0 ] || [ "${KIV_APT_UPDATE:-}" = 1 ] || return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing ${missing[*]:-nothing (apt-get update only)}"
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get update -q >/dev/null || return 1
    [ "${#missing[@]}" -gt 0 ] || return 0
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q \
        -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}" >/dev/null
}
