"""The looping options and the 13-entry parameter table that ``Bouclage`` reads."""

from __future__ import annotations

from collections.abc import Mapping, Sequence
from enum import IntEnum
from typing import Any, Literal

import numpy as np

from ._convert import INT32_MAX, INT32_MIN, int32_array, int_option

__all__ = ["looping_table", "LOOPING_OPTIONS", "LoopingEntry", "PARAM_COUNT", "options_of"]


class LoopingEntry(IntEnum):
    """The entries of the looping parameter table, by the names of netstage2.h's enum."""

    NETSTAGE2_STOP_POINTS = 0  #: 1: stop on the share of points on a loop
    NETSTAGE2_STOP_SUP = 1  #: 1: stop on the share of hubs (sup 1) on a loop
    NETSTAGE2_STOP_LARGE = 2  #: 1: stop on the share of large points on a loop
    NETSTAGE2_STOP_POINTS_PCT = 3  #: threshold of the points scenario, percent
    NETSTAGE2_STOP_SUP_PCT = 4  #: threshold of the hubs scenario, percent
    NETSTAGE2_STOP_LARGE_PCT = 5  #: threshold of the large points scenario, percent
    NETSTAGE2_LARGE_SIZE = 6  #: taille from which a point is large
    NETSTAGE2_SCORE_POINTS = 7  #: 1: score by points brought onto a loop; otherwise by taille
    NETSTAGE2_UNUSED = 8  #: not read
    NETSTAGE2_SUP_ON_ONE_LOOP = 9  #: 1: the points whose sup is positive start on one loop
    NETSTAGE2_PER_WEIGHT = 10  #: not 0: the score is divided by the link's cost
    NETSTAGE2_STOP_TAILLE = 11  #: 1: stop on the share of taille on a loop
    NETSTAGE2_STOP_TAILLE_PCT = 12  #: threshold of the taille scenario, percent


#: Entries of the table (netstage2.h's NETSTAGE2_PARAM_COUNT).
PARAM_COUNT = len(LoopingEntry)

_E = LoopingEntry

#: The names of the looping keyword arguments of ``bouclage`` and ``design``.
LOOPING_OPTIONS = ("score", "per_cost", "hubs_on_one_loop", "stop_points", "stop_hubs",
                   "stop_large", "stop_taille", "large_size")

# Scenario keyword -> (entry of its switch, entry of its threshold).
_SCENARIOS = {"stop_points": (_E.NETSTAGE2_STOP_POINTS, _E.NETSTAGE2_STOP_POINTS_PCT),
              "stop_hubs": (_E.NETSTAGE2_STOP_SUP, _E.NETSTAGE2_STOP_SUP_PCT),
              "stop_large": (_E.NETSTAGE2_STOP_LARGE, _E.NETSTAGE2_STOP_LARGE_PCT),
              "stop_taille": (_E.NETSTAGE2_STOP_TAILLE, _E.NETSTAGE2_STOP_TAILLE_PCT)}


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
                      on a loop (default None: no target). 0 is reached at once: no loop is added.
    stop_hubs         likewise for the hub points, those whose sup is 1 (default: off).
    stop_large        likewise for the large points, those whose taille is at least
                      ``large_size`` (default: off).
    stop_taille       likewise for the share of the sub-network's taille (default: off).
    large_size        the taille from which a point is large (default 10000).

    A sub-network stops at the first of its targets reached; a target left out (None) plays no
    part. A stop scenario on a quantity the sub-network lacks (no hub, no large point, no taille)
    stops it before anything is added; with no stop scenario, looping goes on while links are
    left.
    """
    if not isinstance(score, str):
        raise TypeError(f"score: expected 'points' or 'taille', got {type(score).__name__}")
    if score not in ("points", "taille"):
        raise ValueError(f"score = {score!r}: expected 'points' or 'taille'")
    table = np.zeros(PARAM_COUNT, dtype=np.int32)
    table[_E.NETSTAGE2_SCORE_POINTS] = 1 if score == "points" else 0
    table[_E.NETSTAGE2_PER_WEIGHT] = 1 if _flag(per_cost, "per_cost") else 0
    table[_E.NETSTAGE2_SUP_ON_ONE_LOOP] = 1 if _flag(hubs_on_one_loop, "hubs_on_one_loop") else 0
    thresholds = {"stop_points": stop_points, "stop_hubs": stop_hubs, "stop_large": stop_large,
                  "stop_taille": stop_taille}
    for name, pct in thresholds.items():
        if pct is not None:
            switch, threshold = _SCENARIOS[name]
            table[switch] = 1
            table[threshold] = int_option(pct, name, 0, 100)
    table[_E.NETSTAGE2_LARGE_SIZE] = int_option(large_size, "large_size", INT32_MIN, INT32_MAX)
    return table


def options_of(table: np.ndarray) -> dict[str, Any]:
    """The named options that a table stands for, as ``looping_table`` takes them: a stop target
    is the threshold of a scenario that is on (0 included) and None for one that is off (its
    switch entry is not exactly 1), as summary.json gives them (null)."""
    options: dict[str, Any] = {
        "score": "points" if table[_E.NETSTAGE2_SCORE_POINTS] == 1 else "taille",
        "per_cost": bool(table[_E.NETSTAGE2_PER_WEIGHT] != 0),
        "hubs_on_one_loop": bool(table[_E.NETSTAGE2_SUP_ON_ONE_LOOP] == 1),
    }
    for name, (switch, threshold) in _SCENARIOS.items():
        options[name] = int(table[threshold]) if table[switch] == 1 else None
    options["large_size"] = int(table[_E.NETSTAGE2_LARGE_SIZE])
    return options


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
    if table.size != PARAM_COUNT:
        raise ValueError(f"params: expected {PARAM_COUNT} entries, got {table.size}")
    return table
