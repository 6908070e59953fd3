# Installs what the build and the tests need on a Debian machine, once. Sourced by the scripts.
kivra_need_packages() {
    local missing=()
    command -v cmake >/dev/null || missing+=(cmake)
    command -v make >/dev/null || missing+=(make)
    command -v g++ >/dev/null || missing+=(g++)
    command -v clang++ >/dev/null || missing+=(clang)
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-dev)
    command -v python3 >/dev/null || missing+=(python3)
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
    [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
    command -v i686-w64-mingw32-g++-win32 >/dev/null || missing+=(g++-mingw-w64-i686)
    command -v Xvfb >/dev/null || missing+=(xvfb)
    command -v import >/dev/null || missing+=(imagemagick)
    command -v xwd >/dev/null || missing+=(x11-apps)
    command -v irxevent >/dev/null || missing+=(lirc-x)
    [ -f /usr/include/X11/Xlib.h ] || missing+=(libx11-dev)
    command -v useradd >/dev/null || missing+=(passwd)  # the end-to-end tests' unprivileged Wine account
    command -v unzip >/dev/null || missing+=(unzip)  # the release test reads the archive as unzip does
    local need_wine=0
    command -v wine >/dev/null || need_wine=1
    dpkg -s wine32:i386 >/dev/null 2>&1 || need_wine=1
    if [ ${#missing[@]} -eq 0 ] && [ $need_wine -eq 0 ]; then return 0; fi

    if [ $need_wine -eq 1 ]; then
        kivra_sudo dpkg --add-architecture i386
        missing+=(wine wine32:i386)
    fi
    kivra_install "${missing[@]}"
}

# A Russian Windows under Wine (code pages 1251 and 866) needs the Linux locale ru_RU.UTF-8, or
# the Linux side no longer reads file names as UTF-8. Made once; scripts/screens asks for it.
kivra_need_russian_locale() {
    locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return 0
    [ -f /etc/locale.gen ] || kivra_install locales
    if ! grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen; then
        echo 'ru_RU.UTF-8 UTF-8' | kivra_sudo tee -a /etc/locale.gen >/dev/null
    fi
    kivra_sudo locale-gen >&2
}

# What scripts/package needs: the Windows build of Kivra.exe and Python for the archive.
kivra_need_release_packages() {
    local missing=()
    command -v cmake >/dev/null || missing+=(cmake)
    command -v make >/dev/null || missing+=(make)
    command -v python3 >/dev/null || missing+=(python3)
    command -v i686-w64-mingw32-g++-win32 >/dev/null || missing+=(g++-mingw-w64-i686)
    [ ${#missing[@]} -eq 0 ] || kivra_install "${missing[@]}"
}

kivra_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

kivra_install() {
    echo "Installing: $*" >&2
    kivra_sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive kivra_sudo apt-get install -y -qq --no-install-recommends "$@" >&2
}
