#!/usr/bin/env bash
# Serves the web edition's page from its folder on this machine alone, with Python's own file
# server, and prints the address to open. Usage: serve_web.sh [FOLDER] [PORT] (default the
# folder scripts/build_web.sh builds, port 8080)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=${1:-$(dirname "$here")/build/web/web/site}
port=${2:-8080}
if [[ ! -f $folder/index.html ]]; then
    echo "$(basename "$0"): no page in $folder: build it with bash scripts/build_web.sh" >&2
    exit 1
fi
echo "http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory "$folder" "$port"
