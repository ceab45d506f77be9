"""Whether the product's file pairs use each other round a loop.

Usage: file_pairs_test.py ROOT. A file pair is x.h with its x.cpp (and its x_posix.cpp,
x_windows.cpp or x_elsewhere.cpp); pair A uses pair B when any file of A includes B's header.
No pair may use itself through others: each concept stands on the ones below it. Prints every
loop found and exits 1 when there is one.
"""
import os, re, sys
ROOT = sys.argv[1]
LAYERS = ['core', 'picture', 'platform', 'window', 'cli', 'app']
graph = {}
for layer in LAYERS:
    d = os.path.join(ROOT, layer)
    for f in os.listdir(d):
        if not re.search(r'\.(h|cpp)$', f):
            continue
        pair = layer + '/' + re.sub(r'\.(h|cpp)$', '', f)
        pair = re.sub(r'_(posix|windows|elsewhere)$', '', pair)
        for line in open(os.path.join(d, f), errors='replace'):
            m = re.match(r'#include "((?:%s)/[\w]+)\.h"' % '|'.join(LAYERS), line)
            if m and m.group(1) != pair:
                graph.setdefault(pair, set()).add(m.group(1))
# Loops, by a walk that follows each use once.
sys.setrecursionlimit(10000)
color = {}
stack = []
cycles = []


def dfs(u):
    color[u] = 1
    stack.append(u)
    for v in sorted(graph.get(u, ())):
        if color.get(v) == 1:
            cycles.append(stack[stack.index(v):] + [v])
        elif not color.get(v):
            dfs(v)
    stack.pop()
    color[u] = 2


for u in sorted(graph):
    if not color.get(u):
        dfs(u)
for cycle in cycles:
    print("a loop of file pairs: " + " -> ".join(cycle))
print("%d passed, %d failed" % (0 if cycles else 1, 1 if cycles else 0))
sys.exit(1 if cycles else 0)
