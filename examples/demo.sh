#!/bin/bash
# Runs the most complete program built so far; see README.
set -euo pipefail
build=${1:-build}
echo "Tyxa demo: no program is built yet; 'make check' runs the library tests."
