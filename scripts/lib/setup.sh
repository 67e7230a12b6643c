# Shared by the scripts beside this folder: the packages they need, and how the program is built.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

program_packages=(
    build-essential cmake ninja-build ccache mold pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libsqlitecpp-dev libsqlite3-dev libboost1.81-dev nlohmann-json3-dev libssl-dev libjpeg62-turbo-dev libexif-dev
    fonts-material-design-icons-iconfont fonts-inter espeak-ng xdg-utils
)

test_packages=(
    clang-format libgtest-dev libgmock-dev googletest iproute2 util-linux tzdata openssl sqlite3
    xvfb xauth openbox trayer xdotool x11-utils imagemagick poppler-utils chromium
    g++-mingw-w64-x86-64-posix wine wine64
)

# The Windows program is cross-built from Debian's source packages (see scripts/build-windows). The native
# compiler and Tcl generate SQLite's single source file on this machine.
windows_packages=(
    g++-mingw-w64-x86-64-posix build-essential cmake ninja-build pkg-config dpkg-dev debian-archive-keyring patch
    autoconf automake libtool autopoint gettext tcl perl make
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libboost1.81-dev nlohmann-json3-dev
    fonts-material-design-icons-iconfont
)

fail() {
    echo "error: $*" >&2
    exit 1
}

install_packages() {
    command -v dpkg-query >/dev/null && command -v apt-get >/dev/null ||
        fail "this script installs what it needs with apt, which this system lacks." \
            "Install your system's counterparts of: $*; then run: cmake --preset release && cmake --build build"

    local package missing=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    local as_root=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || fail "not root, and there is no sudo to install: ${missing[*]}"
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tests of the web pages drive Chromium from Node. One that did not come from Debian serves as well, and
# Debian's npm would conflict with it.
install_browser_driver() {
    command -v node >/dev/null || install_packages nodejs
    command -v npm >/dev/null || install_packages npm
    (cd "$root/tests/browser" && npm ci --include=dev --ignore-scripts --no-audit --no-fund --loglevel=error)
}

# build PRESET TESTS [TARGET...], where TESTS is ON or OFF
build() {
    local preset=$1 tests=$2
    shift 2
    (
        cd "$root"
        cmake --preset "$preset" -DMEROVIA_TESTS="$tests" --log-level=WARNING >/dev/null
        cmake --build --preset "$preset" ${1:+--target "$@"}
    )
}
