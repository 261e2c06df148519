#!/bin/bash
# usage: scratch.sh clear|check <folder>
# The folder where every test keeps its temporary files (their TMPDIR): clear makes it
# anew and empty before the tests; check, after them, names what they left there,
# removes the folder, and fails if anything was left.
set -u
folder=$2
case $1 in
clear)
    # made here, never taken over; open to peers that drop root, like the system's /tmp
    rm -rf "$folder" && mkdir -m 0755 "$folder"
    ;;
check)
    left=$(cd "$folder" 2>/dev/null && find . -mindepth 1 -maxdepth 2 | sort)
    rm -rf "$folder"
    [ -z "$left" ] && exit 0
    echo "the tests left these in their temporary folder $folder:" >&2
    echo "$left" >&2
    exit 1
    ;;
*)
    echo "usage: $0 clear|check <folder>" >&2
    exit 2
    ;;
esac
