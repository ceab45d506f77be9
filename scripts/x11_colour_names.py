"""Writes picture/x11_colour_names.cpp from the X Window System's list of colour names.

Usage: x11_colour_names.py [RGB_TXT] > picture/x11_colour_names.cpp
RGB_TXT is /usr/share/X11/rgb.txt by default, from Debian's x11-common. Each line there gives a
colour's red, green and blue, then its name; a name is kept as XPM files write it, in lower case
without spaces, once, and the table is sorted by it so the reader can search it.
"""
import sys


def colours(lines):
    named = {}
    for line in lines:
        if not line.strip() or line.startswith("!"):
            continue
        fields = line.split()
        red, green, blue = (int(value) for value in fields[:3])
        named.setdefault("".join(fields[3:]).lower(), red << 16 | green << 8 | blue)
    return sorted(named.items())


def source(table):
    rows = "".join('    {"%s", 0x%06X},\n' % (name, colour) for name, colour in table)
    return """// Made by scripts/x11_colour_names.py from the X Window System's rgb.txt (Debian's
// x11-common); make it anew rather than editing it.
#include "picture/x11_colour_names.h"

#include <algorithm>
#include <array>

namespace tilvane::picture {

namespace {

struct NamedColour {
    std::string_view name;
    core::Argb colour;
};

// The X Window System's colour names, written as XPM files name their colours: in lower case
// without spaces. Sorted by name.
constexpr std::array<NamedColour, %d> kColours{{
%s}};

} // namespace

std::optional<core::Argb> X11Colour(std::string_view name) {
    const auto* found = std::lower_bound(
        kColours.begin(), kColours.end(), name,
        [](const NamedColour& colour, std::string_view wanted) { return colour.name < wanted; });
    if (found == kColours.end() || found->name != name) {
        return std::nullopt;
    }
    return found->colour;
}

} // namespace tilvane::picture
""" % (len(table), rows)


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/X11/rgb.txt"
    with open(path, encoding="latin-1") as rgb:
        sys.stdout.write(source(colours(rgb)))
