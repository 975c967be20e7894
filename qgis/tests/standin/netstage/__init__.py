"""A stand-in for the netstage package in the plugin's tests, for a build whose netstage has no
extension: the calls the plugin makes (design, Design.write, candidates), with netstage's
keywords, errors and interrupt flag, answered by running the netplan command (NETSTAGE_NETPLAN).
It is never part of the plugin."""

import csv
import json
import os
import signal
import subprocess
import tempfile
import time
import warnings

NETPLAN = os.environ.get("NETSTAGE_NETPLAN", "netplan")
STANDIN = True


class InputError(ValueError):
    pass


class OutputError(OSError):
    pass


class InputWarning(UserWarning):
    pass


class Interrupted(RuntimeError):
    pass


def _flags(options):
    out = []
    for name, v in options.items():
        flag = "--" + name.replace("_", "-")
        if isinstance(v, bool):
            if name == "per_cost":
                out.append("--per-cost" if v else "--no-per-cost")
            elif v:
                out.append(flag)
        elif v is not None:
            out += [flag, str(v)]
    return out


def _netplan(args, interrupt):
    p = subprocess.Popen([NETPLAN] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True)
    while p.poll() is None:
        if interrupt is not None and interrupt.is_set():
            p.send_signal(signal.SIGINT)
            p.wait()
            raise Interrupted("interrupted")
        time.sleep(0.02)
    err = p.stderr.read()
    for line in err.splitlines():
        if line.startswith("netplan: warning: "):
            warnings.warn(line[len("netplan: warning: "):], InputWarning)
    if p.returncode:
        text = next((ln[len("netplan: error: "):] for ln in err.splitlines()
                     if ln.startswith("netplan: error: ")), err.strip())
        raise (OutputError if "--out" in text or "OUT_DIR" in text else InputError)(text)


class Summary:
    def __init__(self, d):
        self._d = d

    def to_dict(self):
        return self._d


class Design:
    def __init__(self, args, summary):
        self._args = args
        self.summary = Summary(summary)

    def write(self, out_dir, overwrite=False, interrupt=None):
        _netplan(self._args + ["--out", os.fspath(out_dir)] + (["--overwrite"] if overwrite
                                                               else []), interrupt)


def design(points, *, crs="EPSG:4326", interrupt=None, **options):
    args = ["design", os.fspath(points), "--crs", crs] + _flags(options)
    with tempfile.TemporaryDirectory() as tmp:
        _netplan(args + ["--out", os.path.join(tmp, "out")], interrupt)
        with open(os.path.join(tmp, "out", "summary.json"), encoding="utf-8") as f:
            summary = json.load(f)
    return Design(args, summary)


def candidates(points, *, interrupt=None, **options):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "links.csv")
        _netplan(["candidates", os.fspath(points), "--out", out] + _flags(options), interrupt)
        with open(out, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
    return {c: [r[c] for r in rows] for c in ("id1", "id2", "cost", "built")}
