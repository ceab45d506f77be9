"""Times commands in turns, each first every other time, so that all meet the same machine at the
same moment: the median CPU time (user and system) of each over RUNS turns, in milliseconds.

Used by bench/convert_figures.sh:
    python3 in_turns.py RUNS NAME=COMMAND... ; COMMAND's words are separated by spaces.
It prints each median and, for the first two commands, the first's over the second's.
"""
import os
import statistics
import sys


def medians(runs, commands):
    cpu = {name: [] for name in commands}
    for turn in range(runs):
        for name in (list(commands) if turn % 2 == 0 else list(reversed(commands))):
            pid = os.fork()
            if pid == 0:
                os.execv(commands[name][0], commands[name])
            _, status, usage = os.wait4(pid, 0)
            if status != 0:
                sys.exit("failed: " + " ".join(commands[name]))
            cpu[name].append(usage.ru_utime + usage.ru_stime)
    return {name: statistics.median(times) * 1000 for name, times in cpu.items()}


if __name__ == "__main__":
    runs = int(sys.argv[1])
    commands = dict(argument.split("=", 1) for argument in sys.argv[2:])
    commands = {name: command.split(" ") for name, command in commands.items()}
    result = medians(runs, commands)
    for name, ms in result.items():
        print("%s: %.2f ms CPU (median of %d, in turns)" % (name, ms, runs))
    first, second = list(result)[:2]
    print("%s / %s: %.2f" % (first, second, result[first] / result[second]))
