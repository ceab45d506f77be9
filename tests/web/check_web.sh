#!/usr/bin/env bash
# The web edition's checks: the page with its module within its size, then the page in a real
# browsers, Chromium and Firefox (page_test.py). Usage: check_web.sh SITE_FOLDER TILVANE_CONVERT
set -euo pipefail
site=$1
convert=$2
here=$(dirname "$(realpath "$0")")

# The page and its module, uncompressed, load in one go over a slow line.
most_bytes=$((1536 * 1024))
bytes=$(cat "$site"/* | wc -c)
if ((bytes > most_bytes)); then
    echo "FAIL: the page and its module take $bytes bytes, past $most_bytes" >&2
    exit 1
fi
echo "the page and its module: $bytes bytes"
for browser in chromium firefox; do
    echo "== $browser"
    /usr/bin/python3 "$here/page_test.py" "$site" "$convert" "$browser"
done
