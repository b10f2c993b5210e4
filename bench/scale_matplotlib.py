#!/usr/bin/python3
"""matplotlib (Agg) on the points of scale_bench, 640 x 440 pixels.

Makes the same points as bench/scale_bench.cpp (X = i, Y = 50 + 30 sin(i / 2000) + uniform noise
of +-4 from splitmix64(i)) and times, on a new figure each:
  line/first/N    plot() and the first draw of a line through N points
  line/redraw/N   a later draw of the same figure (median)
  markers/first/N, markers/redraw/N   the same with a marker ('o') on every point and no line
  texts/first/N   a text (the value) at every point, drawn once
  dates/first/N, dates/redraw/N   a line through N points a second apart from 2026-01-01 on a date
                  axis (its automatic locator and formatter)
Writes {"name": wall seconds, "name:cpu": CPU seconds, ...} as JSON to the file named by the first
argument (stdout without). --only=REGEX runs the cases whose names it matches (re.search), among
them texts/first/100000 (about a minute), which the default run leaves out.
"""
import json
import re
import statistics
import sys
import time

import matplotlib

matplotlib.use("Agg")
import numpy as np  # noqa: E402
from matplotlib.backends.backend_agg import FigureCanvasAgg  # noqa: E402
from matplotlib.figure import Figure  # noqa: E402


def points(n):
    i = np.arange(n, dtype=np.uint64)
    with np.errstate(over="ignore"):
        z = np.uint64(0x5EED) + i * np.uint64(0x9E3779B97F4A7C15)
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z ^= z >> np.uint64(31)
    u = (z >> np.uint64(11)).astype(np.float64) * 2.0**-53
    x = np.arange(n, dtype=np.float64)
    y = 50.0 + 30.0 * np.sin(x * 0.0005) + 8.0 * (u - 0.5)
    return x, y


def figure():
    fig = Figure(figsize=(6.4, 4.4), dpi=100)
    return fig, FigureCanvasAgg(fig), fig.add_subplot()


def timed(draw_first, redraws):
    """(wall, cpu) seconds of the first draw (draw_first makes the artists) and of the median
    redraw (None without redraws)."""
    fig, canvas, ax = figure()
    t0, c0 = time.perf_counter(), time.process_time()
    draw_first(ax)
    canvas.draw()
    first = (time.perf_counter() - t0, time.process_time() - c0)
    walls, cpus = [], []
    for _ in range(redraws):
        t0, c0 = time.perf_counter(), time.process_time()
        canvas.draw()
        walls.append(time.perf_counter() - t0)
        cpus.append(time.process_time() - c0)
    redraw = (statistics.median(walls), statistics.median(cpus)) if walls else None
    return first, redraw


def put(out, name, value):
    """Wall seconds under name, CPU seconds under name + ":cpu"."""
    if value is not None:
        out[name], out[name + ":cpu"] = value
        print(f"{name}: {value[0]:.3f} s (CPU {value[1]:.3f} s)", file=sys.stderr)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--only=")]
    only = [a[len("--only="):] for a in sys.argv[1:] if a.startswith("--only=")]
    out = {}
    cache = {}

    def pts(n):
        if n not in cache:
            cache.clear()
            cache[n] = points(n)
        return cache[n]

    def run(kind, n, draw, redraws, default=True):
        """Times kind/first/n and kind/redraw/n (with redraws) when selected."""
        names = [f"{kind}/first/{n}"] + ([f"{kind}/redraw/{n}"] if redraws else [])
        if not any(re.search(only[0], name) if only else default for name in names):
            return
        x, y = pts(n)
        first, redraw = timed(lambda ax: draw(ax, x, y), redraws)
        put(out, names[0], first)
        if redraws:
            put(out, names[1], redraw)

    def line(ax, x, y):
        ax.plot(x, y, linewidth=1)

    def markers(ax, x, y):
        ax.plot(x, y, "o", linestyle="none")

    def texts(ax, x, y):
        ax.plot(x, y, linewidth=1)
        for xi, yi in zip(x, y):
            ax.text(xi, yi, f"{yi:.2f}", fontsize=8)

    def dates(ax, x, y):
        ax.plot(20454.0 + x / 86400.0, y, linewidth=1)  # matplotlib's day 20454 is 2026-01-01
        ax.xaxis_date()

    for n, redraws in ((100000, 5), (1000000, 5), (10000000, 3)):
        run("line", n, line, redraws)
    for n, redraws in ((100000, 5), (1000000, 3)):
        run("markers", n, markers, redraws)
    run("texts", 10000, texts, 0)
    run("texts", 100000, texts, 0, default=False)
    run("dates", 1000000, dates, 5)
    x, y = pts(3)
    out["check/y0-2"] = [float(v) for v in y]  # the same numbers as the benchmark's
    text = json.dumps(out, indent=1)
    if args:
        with open(args[0], "w") as f:
            f.write(text + "\n")
    else:
        print(text)


if __name__ == "__main__":
    main()
