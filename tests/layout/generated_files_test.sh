#!/usr/bin/env bash
# Files made by a script equal what the script makes of its source now.
# Usage: generated_files_test.sh ROOT
set -uo pipefail
root=$1
failures=0
rgb=/usr/share/X11/rgb.txt
if [[ ! -r $rgb ]]; then
    echo "no $rgb here (Debian's x11-common)" >&2
    exit 1
fi
if ! python3 "$root/scripts/x11_colour_names.py" "$rgb" | cmp -s - "$root/picture/x11_colour_names.cpp"; then
    echo "FAIL: picture/x11_colour_names.cpp is not what scripts/x11_colour_names.py makes of $rgb" >&2
    failures=1
fi
echo "$((1 - failures)) passed, $failures failed"
((failures == 0))
