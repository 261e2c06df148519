#!/bin/bash
# Fails on any include from a folder to one it may not use: sources in src/<folder>, their
# tests in tests/<folder> and the test support in tests/support/<folder> include only their
# own folder and the layers below it, of the sources and of the test support alike.
#   layers.sh <tree root>
set -u
cd "${1:?usage: layers.sh <tree root>}" || exit 1

# the folders each folder may include, itself included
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
    tools | probe | monitor) echo "xstd base wkx runtime app client server proxy $1" ;;
    *) return 1 ;;
    esac
}

failures=0
report() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# checks every C++ file below dir against the layer of folder
check_dir() {
    local dir=$1 folder=$2 allowed
    if ! allowed=$(allowed_of "$folder"); then
        report "$dir: folder \`$folder' has no layer; add it to tests/layers.sh"
        return
    fi
    local file line target layer
    while IFS=: read -r file line target; do
        # support/<folder>/ is of that folder's layer
        layer=${target#support/}
        # system headers such as <sys/socket.h> name no folder of ours
        [[ " $folders " == *" $layer "* ]] || continue
        [[ " $allowed " == *" $layer "* ]] ||
            report "$file:$line: \`$folder' may not include from \`$target'"
    done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cc' \) -print0 |
        xargs -0 -r grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](support/)?[a-z]+/' |
        sed -E 's/^([^:]*):([0-9]+):.*["<]((support\/)?[a-z]+)\/$/\1:\2:\3/')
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
# support outside a layer's folder would follow no layer
while read -r file; do
    report "$file: test support lives in tests/support/<folder> of the lowest layer it uses"
done < <(find tests/support -maxdepth 1 -type f \( -name '*.h' -o -name '*.cc' \) 2>/dev/null)

[ "$failures" = 0 ] || {
    echo "$failures include(s) against the layers" >&2
    exit 1
}
