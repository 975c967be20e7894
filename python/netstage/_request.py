"""design()'s keyword options as the design core's request, with Python's own checks: the type
of each option, and the ranges netplan's command line checks for its flags."""

from __future__ import annotations

import math
import numbers
import os
from typing import Any, Optional

from .options import LoopingEntry, resolve_table

__all__ = ["design_request", "output_request", "MAX_TIME_LIMIT"]

MAX_TIME_LIMIT = 86400.0  # seconds: netplan's --time-limit


def _number(value: Any, name: str, lo: float, hi: float, lo_open: bool = False,
            allowed: str = "") -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: expected a number, got {type(value).__name__}")
    v = float(value)
    if not math.isfinite(v) or v < lo or (lo_open and v == lo) or v > hi:
        raise ValueError(f"{name} = {value!r} is not allowed; {name} must be {allowed}")
    return v


def _whole(value: Any, name: str, lo: int, hi: int, allowed: str) -> int:
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name}: expected an int, got {type(value).__name__}")
    if not lo <= int(value) <= hi:
        raise ValueError(f"{name} = {value!r} is not allowed; {name} must be {allowed}")
    return int(value)


def _flag(value: Any, name: str) -> bool:
    if not isinstance(value, bool):
        raise TypeError(f"{name}: expected True or False, got {type(value).__name__}")
    return value


def gis_options(candidates: Any, neighbours: Any, max_km: Any, cost_fixed: Any,
                cost_per_km: Any, snap_m: Any, max_features: Any) -> dict[str, Any]:
    return {
        "candidates": _flag(candidates, "candidates"),
        "neighbours": _whole(neighbours, "neighbours", 0, 64, "a whole number from 0 to 64"),
        "max_km": None if max_km is None else _number(
            max_km, "max_km", 0.0, math.inf, lo_open=True, allowed="more than 0 (None: no limit)"),
        "cost_fixed": _number(cost_fixed, "cost_fixed", 0.0, 1e12,
                              allowed="from 0 to 1,000,000,000,000"),
        "cost_per_km": _number(cost_per_km, "cost_per_km", 0.0, 1e12,
                               allowed="from 0 to 1,000,000,000,000"),
        "snap_m": _number(snap_m, "snap_m", 0.0, math.inf, allowed="a finite number of metres, "
                          "0 or more"),
        "max_features": _whole(max_features, "max_features", 1, 2**63 - 1, "a whole number, 1 "
                               "or more"),
    }


def looping_choice(looping: Any, time_limit: Any) -> tuple[str, Optional[float]]:
    """The looping method's name, which the core looks up in its table of methods (and refuses
    with their names when it has none of that name), and the time limit."""
    if not isinstance(looping, str):
        raise TypeError(f"looping: expected a str, got {type(looping).__name__}")
    limit = None if time_limit is None else _number(
        time_limit, "time_limit", 0.0, MAX_TIME_LIMIT, lo_open=True,
        allowed="a number of seconds more than 0 and at most 86400 (24 hours)")
    return looping, limit


def design_request(input_name: str, tables: Optional[dict], params: Any,
                   looping_options: dict[str, Any], looping: Any, time_limit: Any,
                   gis: dict[str, Any], protect: Any = "links") -> dict[str, Any]:
    table = resolve_table(params, looping_options, "design")
    if params is None and int(table[LoopingEntry.NETSTAGE2_LARGE_SIZE]) < 0:
        # The named option, as netplan's --large-size; a raw table is taken as it is.
        raise ValueError(f"large_size = {int(table[LoopingEntry.NETSTAGE2_LARGE_SIZE])} is not "
                         f"allowed; large_size must be a whole number, 0 or more")
    method, limit = looping_choice(looping, time_limit)
    if not isinstance(protect, str):
        raise TypeError(f"protect: expected a str, got {type(protect).__name__}")
    return {"input": input_name, "tables": tables, "table": [int(v) for v in table],
            "looping": method, "time_limit": limit, "gis": gis, "protect": protect}


def tiles_option(tiles: Any, subdomains: Any) -> Optional[tuple[str, Optional[list[str]]]]:
    """(template, subdomains or None) for the core, which checks them as netplan's --tiles."""
    if tiles is None:
        if subdomains is not None:
            raise ValueError("tiles_subdomains needs tiles")
        return None
    if not isinstance(tiles, str):
        raise TypeError(f"tiles: expected a URL template (str), got {type(tiles).__name__}")
    if subdomains is not None:
        if isinstance(subdomains, str):
            subdomains = subdomains.split(",")
        subdomains = [str(s) for s in subdomains]
    return tiles, subdomains


def output_request(out_dir: Any, overwrite: Any, files: Any, tiles: Any,
                   crs: Any) -> dict[str, Any]:
    if not isinstance(out_dir, (str, os.PathLike)):
        raise TypeError(f"out_dir: expected a path, got {type(out_dir).__name__}")
    path = os.fspath(out_dir)
    if not path:
        raise ValueError("out_dir: an empty path names no folder")
    if files is not None:
        if isinstance(files, str):
            files = [files]
        files = list(files)
        if not all(isinstance(f, str) for f in files):
            raise TypeError("files: expected file names (str), such as 'tree.csv'")
    if not isinstance(crs, str):
        raise TypeError(f"crs: expected 'input' or 'EPSG:n', got {type(crs).__name__}")
    return {"out_dir": path, "overwrite": _flag(overwrite, "overwrite"), "files": files,
            "tiles": tiles, "crs": crs}
