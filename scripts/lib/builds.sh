# The two builds that several scripts make, configured the same way by each. Run from the
# source root; extra arguments are targets (none: everything).
kivra_build_native() {
    cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/native -j "$(nproc 2>/dev/null || echo 2)" ${1:+--target "$@"}
}

kivra_build_win32() {
    cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/win32 -j "$(nproc 2>/dev/null || echo 2)" ${1:+--target "$@"}
}
