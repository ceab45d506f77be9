# Sourced by the scripts that build the picture formats' libraries for another target from
# Debian's source packages (build_formats_windows.sh, build_formats_web.sh). The caller sets
# `here` (the scripts' folder) and, before building, `target_cmake` (what CMake is told of the
# target), `c_compiler` (the compiler with its flags) and `archiver`.

# start_formats CACHE RECIPE_HASH: the libraries go into CACHE/formats-RECIPE_HASH (`prefix`),
# built in a work folder of their own; when they are there already, prints the folder and ends
# the script, so the recipe is built once.
start_formats() {
    prefix=$1/formats-$2
    if [[ -f $prefix/.complete ]]; then
        echo "$prefix"
        exit 0
    fi
    work=$1/formats-work-$2
    rm -rf "$work" "$prefix"
    mkdir -p "$work" "$prefix/lib" "$prefix/include"
    cd "$work"
    step_logs=$work/
    source "$here/step.sh"
}

# cmake_library NAME SOURCE CONFIGURATION...: one CMake project configured for the target,
# built and installed into the prefix.
cmake_library() {
    local name=$1 source=$2
    shift 2
    step "$name-configure" cmake -S "$source" -B "$work/$name-build" "${target_cmake[@]}" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@"
    step "$name-build" cmake --build "$work/$name-build" -j "$(nproc)"
    step "$name-install" cmake --install "$work/$name-build"
}

# c_library NAME SOURCE FILE...: a library of a few C files compiled as they are, for a
# library whose own build does not reach the target; it goes into the prefix as libNAME.a.
c_library() {
    local name=$1 source=$2
    shift 2
    local objects=()
    for file in "$@"; do
        step "$name-$file" "${c_compiler[@]}" -c "$source/$file" -o "$work/$name-${file%.c}.o"
        objects+=("$work/$name-${file%.c}.o")
    done
    step "$name-archive" "$archiver" rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

# finish_formats: the work folder removed, the prefix marked complete and printed.
finish_formats() {
    rm -rf "$work"
    touch "$prefix/.complete"
    echo "$prefix"
}
