#!/bin/bash
# Fails on any include from a folder to one it may not use: sources in src/<folder>, their
# tests in tests/<folder> and the test support in tests/support/<folder> include only their
# own folder and the layers below it, of the sources and of the test support alike. A fuzz
# target, fuzz/<name>.cc with the fuzz headers it includes, includes only the layers of
# the libraries that its tyxa_fuzz_target line in fuzz/CMakeLists.txt links, and test
# support only when it links tyxa_test_support.
#   layers.sh <tree root>
set -u
cd "${1:?usage: layers.sh <tree root>}" || exit 1

# the folders each folder may include, itself included; the tools, the probe and the
# monitors are programs beside the traffic agents and use none of their code
allowed_of() {
    case $1 in
    xstd) echo "xstd" ;;
    base) echo "xstd base" ;;
    wkx) echo "xstd base wkx" ;;
    runtime) echo "xstd base runtime" ;;
    app) echo "xstd base wkx runtime app" ;;
    client) echo "xstd base wkx runtime app client" ;;
    server) echo "xstd base wkx runtime app server" ;;
    proxy) echo "xstd base wkx runtime app client server proxy" ;;
    tools) echo "xstd base wkx tools" ;;
    probe) echo "xstd base wkx runtime probe" ;;
    monitor) echo "xstd base runtime monitor" ;;
    *) return 1 ;;
    esac
}

failures=0
report() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# checks includes_in <paths...> against the folders allowed (support/<folder>/ is of that
# folder's layer; none at all unless support is "yes"), naming who includes in reports
check_includes() {
    local allowed=$1 support=$2 who=$3 file line target layer
    while IFS=: read -r file line target; do
        layer=${target#support/}
        # system headers such as <sys/socket.h> name no folder of ours
        [[ " $folders " == *" $layer "* ]] || continue
        if [[ " $allowed " != *" $layer "* ]] || [[ $target == support/* && $support != yes ]]; then
            report "$file:$line: $who may not include from \`$target'"
        fi
    done
}

# <file>:<line>:<folder or support/folder> for each include of ours in the C++ files of paths
includes_in() {
    find "$@" -type f \( -name '*.h' -o -name '*.cc' \) -print0 |
        xargs -0 -r grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](support/)?[a-z]+/' |
        sed -E 's/^([^:]*):([0-9]+):.*["<]((support\/)?[a-z]+)\/$/\1:\2:\3/'
}

# checks every C++ file below dir against the layer of folder
check_dir() {
    local dir=$1 folder=$2 allowed
    if ! allowed=$(allowed_of "$folder"); then
        report "$dir: folder \`$folder' has no layer; add it to tests/layers.sh"
        return
    fi
    check_includes "$allowed" yes "\`$folder'" < <(includes_in "$dir")
}

# checks a fuzz target and the fuzz headers it includes against the libraries it links
check_fuzz_target() {
    local source=$1 name libs lib layer allowed="" support=no
    name=$(basename "$source" .cc)
    libs=$(sed -nE "s/^[[:space:]]*tyxa_fuzz_target\(${name}[[:space:]]+([^)]*)\).*/\1/p" \
        fuzz/CMakeLists.txt 2>/dev/null)
    for lib in $libs; do
        layer=${lib#tyxa_}
        if [ "$layer" = test_support ]; then
            support=yes
        elif layer=$(allowed_of "$layer"); then
            allowed+=" $layer"
        else
            report "fuzz/CMakeLists.txt: fuzz target \`$name' links \`$lib', of no layer"
        fi
    done
    local files=("$source") header
    local i
    for ((i = 0; i < ${#files[@]}; ++i)); do
        while read -r header; do
            [ -f "fuzz/$header" ] && [[ " ${files[*]} " != *" fuzz/$header "* ]] &&
                files+=("fuzz/$header")
        done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)".*/\1/p' "${files[$i]}")
    done
    check_includes "$allowed" "$support" "fuzz target \`$name'" < <(includes_in "${files[@]}")
}

folders="xstd base wkx runtime app client server proxy tools probe monitor"
for dir in src/*/; do
    folders+=" $(basename "$dir")"
done

for dir in src/*/; do
    dir=${dir%/}
    check_dir "$dir" "$(basename "$dir")"
done
for dir in tests/*/; do
    dir=${dir%/}
    folder=$(basename "$dir")
    # whole programs are run from scripts, not built against the libraries
    [ "$folder" = e2e ] && continue
    [ "$folder" = support ] && continue
    check_dir "$dir" "$folder"
done
for dir in tests/support/*/; do
    [ -d "$dir" ] || continue
    dir=${dir%/}
    check_dir "$dir" "$(basename "$dir")"
done
for source in fuzz/*.cc; do
    [ -f "$source" ] && check_fuzz_target "$source"
done
# support outside a layer's folder would follow no layer
while read -r file; do
    report "$file: test support lives in tests/support/<folder> of the lowest layer it uses"
done < <(find tests/support -maxdepth 1 -type f \( -name '*.h' -o -name '*.cc' \) 2>/dev/null)

[ "$failures" = 0 ] || {
    echo "$failures include(s) against the layers" >&2
    exit 1
}
