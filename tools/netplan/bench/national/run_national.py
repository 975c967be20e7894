#!/usr/bin/python3
"""run_national.py NETPLAN [options] -- time national designs with a given netplan binary.

For each size N: the inputs of make_national.py (made once in WORK/nN, kept), `netplan
candidates` on the points, then `netplan design` for each demand set (nearest: every point to its
nearest hub; random: 10^4 random pairs), each under `/usr/bin/time -v` and `timeout`. Prints one
Markdown table: per size and demand set, each stage's time (netplan's stderr stage lines: reading,
the library calls, the loops' bound, measuring, writing), the whole run (wall clock), the peak
resident memory and the size of the outputs; then the growth exponent k of t ~ N^k of each
between neighbouring sizes.
A run that reaches --timeout is reported as not finished, with the stages it finished. Each
run's figures are kept in WORK/nN/SET.json, so --report prints the table again without running.
Builds nothing.
"""
import argparse
import json
import math
import os
import re
import shlex
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_national  # noqa: E402

SETS = ("nearest", "random")
# Stage names as netplan prints them on stderr ("netplan: NAME done[: ...] in T ms"), in run order.
STAGES = [("reading", "reading"), ("PreKruskal", "PreKruskal"), ("Kruskal", "Kruskal"),
          ("Bouclage", "Bouclage"), ("Dijkstra", "Dijkstra"), ("bounding", "bound"),
          ("measuring", "measuring"), ("writing", "writing")]
DONE = re.compile(r"^netplan: (.+?) done(?:[:,].*)? in ([0-9.]+) ms$")


def stage_key(name):
    for prefix, key in STAGES:
        if name.startswith(prefix):
            return key
    return name


def timed(cmd, limit, log):
    """Runs cmd under /usr/bin/time -v and timeout, its output in LOG.out and LOG.err; returns
    (exit status, wall s, peak MB, stderr)."""
    full = ["/usr/bin/time", "-v", "timeout", str(limit)] + cmd
    start = time.monotonic()
    err_path = log + ".err"
    with open(log + ".out", "w") as out, open(err_path, "w") as err:
        rc = subprocess.run(full, stdout=out, stderr=err).returncode
    wall = time.monotonic() - start
    text = open(err_path).read()
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    peak = int(m.group(1)) / 1024 if m else None
    m = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", text)
    if m:
        wall = sum(float(p) * 60 ** i for i, p in enumerate(reversed(m.group(1).split(":"))))
    return rc, wall, peak, text


def place(src, dst):
    if os.path.lexists(dst):
        os.remove(dst)
    os.link(src, dst)


def run_size(netplan, n, args):
    d = os.path.join(args.work, f"n{n}")
    if not all(os.path.exists(os.path.join(d, p)) for p in
               ["points.csv"] + [f"{s}/demands.csv" for s in SETS]):
        print(f"making the inputs of {n} points (seed {args.seed}) ...", file=sys.stderr)
        make_national.make(n, d, args.seed)
    points, links = os.path.join(d, "points.csv"), os.path.join(d, "links.csv")
    print(f"{n}: netplan candidates ...", file=sys.stderr)
    rc, wall, peak, text = timed([netplan, "candidates", points, "--out", links, "--overwrite"],
                                 args.timeout, os.path.join(d, "candidates"))
    cand = {"rc": rc, "whole_s": wall, "peak_mb": peak, "limit_s": args.timeout}
    with open(os.path.join(d, "candidates.json"), "w") as f:
        json.dump(cand, f)
    if rc != 0:
        print(f"{n}: netplan candidates failed (status {rc}); see {d}/candidates.err", file=sys.stderr)
        return
    for s in args.sets:
        inp = os.path.join(d, s)
        place(points, os.path.join(inp, "points.csv"))
        place(links, os.path.join(inp, "links.csv"))
        print(f"{n}: netplan design, {s} demands ...", file=sys.stderr)
        cmd = [netplan, "design", inp, "--out", os.path.join(d, f"{s}-out"), "--overwrite"]
        rc, wall, peak, text = timed(cmd + shlex.split(args.design_args), args.timeout,
                                     os.path.join(d, s))
        stages, running = {}, None
        for line in text.splitlines():
            m = DONE.match(line)
            if m:
                stages[stage_key(m.group(1))] = float(m.group(2)) / 1000
                running = None
            elif line.startswith("netplan: ") and line.endswith(" ..."):
                running = stage_key(line[len("netplan: "):-len(" ...")])
        with open(os.path.join(inp, "demands.csv")) as f:
            demands = sum(1 for _ in f) - 1
        res = {"rc": rc, "whole_s": wall, "peak_mb": peak, "stages_s": stages, "limit_s": args.timeout,
               "demands": demands, "design_args": args.design_args, "cut_in": running if rc else None}
        with open(os.path.join(d, f"{s}.json"), "w") as f:
            json.dump(res, f)
        if rc != 0:
            why = f"did not finish in {args.timeout} s" if rc == 124 else f"failed with status {rc}"
            print(f"{n}: design, {s} demands, {why}; see {d}/{s}.err", file=sys.stderr)


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except FileNotFoundError:
        return None


def output_mb(d, name, run):
    """Size of what a finished run wrote (a file, or a folder's files)."""
    path = os.path.join(d, name)
    if run["rc"] or not os.path.exists(path):
        return ""
    if os.path.isfile(path):
        return f"{os.path.getsize(path) / 2**20:.0f}"
    return f"{sum(e.stat().st_size for e in os.scandir(path) if e.is_file()) / 2**20:.0f}"


def fmt_s(v):
    if v is None:
        return ""
    return f"{v:.3g}" if v < 100 else f"{v:.0f}"


def status(r):
    if r["rc"] == 0:
        return ""
    where = f" (in {r['cut_in']})" if r.get("cut_in") else ""
    return (f"not finished in {r['limit_s']} s" if r["rc"] == 124 else f"failed ({r['rc']})") + where


def report(args):
    cols = [key for _, key in STAGES]
    rows = {}
    for n in args.sizes:
        d = os.path.join(args.work, f"n{n}")
        rows[(n, "candidates")] = load(os.path.join(d, "candidates.json"))
        for s in args.sets:
            r = load(os.path.join(d, f"{s}.json"))
            if r:
                cols += [k for k in r["stages_s"] if k not in cols]
            rows[(n, s)] = r
    out = ["| points | run | demands | " + " | ".join(cols) + " | whole | peak MB | outputs MB | |",
           "|---:|---|---:|" + "---:|" * (len(cols) + 3) + "---|"]
    for n in args.sizes:
        d = os.path.join(args.work, f"n{n}")
        c = rows[(n, "candidates")]
        if c:
            out.append(f"| {n:,} | candidates | | " + " | " * len(cols)
                       + f"{fmt_s(c['whole_s'])} | {c['peak_mb']:.0f} | {output_mb(d, 'links.csv', c)} | {status(c)} |")
        for s in args.sets:
            r = rows[(n, s)]
            if not r:
                continue
            st = r["stages_s"]
            whole = fmt_s(r["whole_s"]) if r["rc"] == 0 else f"> {r['limit_s']}" if r["rc"] == 124 else ""
            peak = f"{r['peak_mb']:.0f}" if r["rc"] == 0 else f"≥ {r['peak_mb']:.0f}"  # until it stopped
            out.append(f"| {n:,} | {s} | {r['demands']:,} | " + " | ".join(fmt_s(st.get(k)) for k in cols)
                       + f" | {whole} | {peak} | {output_mb(d, s + '-out', r)} | {status(r)} |")
    out.append("")
    out.append("Growth exponent k of t ~ N^k between neighbouring sizes (times in s, peak in MB):")
    out.append("")
    out.append("| run | sizes | " + " | ".join(cols) + " | whole | peak |")
    out.append("|---|---|" + "---:|" * (len(cols) + 2))

    def k(a, b, na, nb):
        if a is None or b is None or a <= 0 or b <= 0:
            return ""
        return f"{math.log(b / a) / math.log(nb / na):.2f}"

    for s in ["candidates"] + list(args.sets):
        for na, nb in zip(args.sizes, args.sizes[1:]):
            a, b = rows[(na, s)], rows[(nb, s)]
            if not a or not b or a["rc"] or b["rc"] not in (0, 124):
                continue
            sa, sb = a.get("stages_s", {}), b.get("stages_s", {})
            if b["rc"]:  # cut off: the whole run took more than the limit, its peak is unknown
                whole, peak = f"> {k(a['whole_s'], b['limit_s'], na, nb)}", ""
            else:
                whole, peak = k(a["whole_s"], b["whole_s"], na, nb), k(a["peak_mb"], b["peak_mb"], na, nb)
            out.append(f"| {s} | {na:,} → {nb:,} | " + " | ".join(k(sa.get(c), sb.get(c), na, nb) for c in cols)
                       + f" | {whole} | {peak} |")
    print("\n".join(out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("netplan", nargs="?", help="the netplan binary (not needed with --report)")
    ap.add_argument("--sizes", default="10000,100000,1000000", help="numbers of points, comma-separated")
    ap.add_argument("--sets", default=",".join(SETS), help="demand sets: nearest, random")
    ap.add_argument("--work", default="national-work", help="folder of the inputs and outputs")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--timeout", type=int, default=3600, help="seconds each netplan run may take")
    ap.add_argument("--design-args", default="", help="options added to each netplan design")
    ap.add_argument("--report", action="store_true", help="print the table of the runs kept in WORK")
    args = ap.parse_args()
    args.sizes = [int(x) for x in args.sizes.split(",")]
    args.sets = [s for s in args.sets.split(",") if s]
    if any(s not in SETS for s in args.sets):
        ap.error(f"--sets takes {', '.join(SETS)}")
    if not args.report:
        if not args.netplan:
            ap.error("NETPLAN is needed to run")
        netplan = os.path.abspath(args.netplan)
        for n in args.sizes:
            run_size(netplan, n, args)
    report(args)


if __name__ == "__main__":
    main()
