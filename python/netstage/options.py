"""The looping options and the 13-entry parameter table that ``Bouclage`` reads."""

from __future__ import annotations

from collections.abc import Mapping, Sequence
from typing import Any, Literal

import numpy as np

from ._convert import INT32_MAX, INT32_MIN, int32_array, int_option

__all__ = ["looping_table", "LOOPING_OPTIONS"]

#: The names of the looping keyword arguments of ``bouclage`` and ``design``.
LOOPING_OPTIONS = ("score", "per_cost", "hubs_on_one_loop", "stop_points", "stop_hubs",
                   "stop_large", "stop_taille", "large_size")

# Scenario keyword -> (entry of its switch, entry of its threshold).
_SCENARIOS = {"stop_points": (0, 3), "stop_hubs": (1, 4), "stop_large": (2, 5),
              "stop_taille": (11, 12)}


def _flag(value: Any, name: str) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name}: expected True or False, got {type(value).__name__}")
    return bool(value)


def looping_table(*, score: Literal["points", "taille"] = "taille", per_cost: bool = True,
                  hubs_on_one_loop: bool = False, stop_points: int | None = None,
                  stop_hubs: int | None = None, stop_large: int | None = None,
                  stop_taille: int | None = None, large_size: int = 10000) -> np.ndarray:
    """The 13-entry int32 parameter table of the looping stage, from named options.

    score             ``"points"``: a link scores the number of points it brings onto a loop;
                      ``"taille"`` (default): the sum of their taille.
    per_cost          divide the score by the link's cost (default True).
    hubs_on_one_loop  every point whose sup is positive starts on one common loop (default False).
    stop_points       stop looping a sub-network once this percentage (0..100) of its points is
                      on a loop (default: off).
    stop_hubs         likewise for the hub points, those whose sup is 1 (default: off).
    stop_large        likewise for the large points, those whose taille is at least
                      ``large_size`` (default: off).
    stop_taille       likewise for the share of the sub-network's taille (default: off).
    large_size        the taille from which a point is large (default 10000).

    A stop scenario on a quantity the sub-network lacks (no hub, no large point, no taille) stops
    it before anything is added; with no stop scenario, looping goes on while links are left.
    """
    if not isinstance(score, str):
        raise TypeError(f"score: expected 'points' or 'taille', got {type(score).__name__}")
    if score not in ("points", "taille"):
        raise ValueError(f"score = {score!r}: expected 'points' or 'taille'")
    table = np.zeros(13, dtype=np.int32)
    table[7] = 1 if score == "points" else 0
    table[10] = 1 if _flag(per_cost, "per_cost") else 0
    table[9] = 1 if _flag(hubs_on_one_loop, "hubs_on_one_loop") else 0
    thresholds = {"stop_points": stop_points, "stop_hubs": stop_hubs, "stop_large": stop_large,
                  "stop_taille": stop_taille}
    for name, pct in thresholds.items():
        if pct is not None:
            switch, threshold = _SCENARIOS[name]
            table[switch] = 1
            table[threshold] = int_option(pct, name, 0, 100)
    table[6] = int_option(large_size, "large_size", INT32_MIN, INT32_MAX)
    return table


def resolve_table(params: Sequence[int] | np.ndarray | None, looping: Mapping[str, Any],
                  caller: str) -> np.ndarray:
    """The parameter table of a call: the raw ``params`` table (exactly 13 integers) or the one
    built from the named options, which cannot be combined with it."""
    unknown = [k for k in looping if k not in LOOPING_OPTIONS]
    if unknown:
        raise TypeError(f"{caller}() got unexpected keyword argument(s) {', '.join(unknown)}; "
                        f"the looping options are {', '.join(LOOPING_OPTIONS)} and params")
    if params is None:
        return looping_table(**looping)
    if looping:
        raise ValueError(f"params cannot be combined with the named looping options "
                         f"({', '.join(looping)})")
    table = int32_array(params, "params")
    if table.size != 13:
        raise ValueError(f"params: expected 13 entries, got {table.size}")
    return table
