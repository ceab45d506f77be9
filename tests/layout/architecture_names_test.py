"""Every name ARCHITECTURE.md puts in backticks is one the product's code has: a C++ name in
core/, picture/, platform/, window/, cli/, app/ or web/, or a CMake name of theirs; a name with Xxx in
it stands for any format's, and some name of that form must be there. A name that only the tests
have, or that the code no longer has, fails.

Usage: architecture_names_test.py PROJECT_ROOT
"""
import os
import re
import sys

PRODUCT = ["core", "picture", "platform", "window", "cli", "app", "web"]


def product_text(root):
    texts = []
    for folder in PRODUCT:
        for place, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith((".cpp", ".h", ".txt")):
                    with open(os.path.join(place, name), encoding="utf-8", errors="replace") as f:
                        texts.append(f.read())
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        texts.append(f.read())
    return "\n".join(texts)


def main(root):
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        names = sorted(set(re.findall(r"`([A-Za-z_][A-Za-z0-9_:]*)(?:\(\))?`", f.read())))
    code = product_text(root)
    missing = []
    for name in names:
        last = name.split("::")[-1]
        pattern = r"\b" + re.escape(last).replace("Xxx", "[A-Z][A-Za-z0-9]*") + r"\b"
        if not re.search(pattern, code):
            missing.append(name)
    for name in missing:
        print("FAIL: ARCHITECTURE.md names `%s`, which the product's code does not have" % name)
    print("%d passed, %d failed" % (len(names) - len(missing), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
