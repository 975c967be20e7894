"""Looping the network (library netstage2)."""

from __future__ import annotations

from collections.abc import Sequence
from typing import Any

import numpy as np

from ._convert import FloatArrayLike, IntArrayLike, float64_array, int32_array, same_length
from ._loader import load_library
from ._ptr import dptr, iptr
from ._call import run_call
from ._rows import Room, bouclage_room
from ._types import Links
from .options import resolve_table

__all__ = ["bouclage"]


def bouclage(ids: IntArrayLike, sup: IntArrayLike, taille: IntArrayLike,
             current_id1: IntArrayLike, current_id2: IntArrayLike, current_cost: FloatArrayLike,
             available_id1: IntArrayLike, available_id2: IntArrayLike,
             available_cost: FloatArrayLike, *, params: Sequence[int] | np.ndarray | None = None,
             **looping: Any) -> Links:
    """Links to add to the current network so that its points hanging off the main loop of each
    sub-network come onto loops.

    The points are ``ids`` with their ``sup`` mark (1: a hub) and ``taille`` (size). The current
    network is the links ``current_id1[i]`` - ``current_id2[i]`` (their costs are carried but not
    used); the links that may be added are ``available_id1[i]`` - ``available_id2[i]`` of cost
    ``available_cost[i]``.

    The looping is set by the keyword options of ``looping_table`` (``score``, ``per_cost``,
    ``hubs_on_one_loop``, ``stop_points``, ``stop_hubs``, ``stop_large``, ``stop_taille``,
    ``large_size``; see ``help(netstage.looping_table)``), or by ``params``, the raw 13-integer
    table, which cannot be combined with them.

    Returns the added links in the order added, each as the available link it repeats
    (identifiers, orientation, cost). Nothing is added when there are two points or fewer or no
    current link joins two points.
    """
    table = resolve_table(params, looping, "bouclage")
    som = int32_array(ids, "ids")
    s = int32_array(sup, "sup")
    t = int32_array(taille, "taille")
    c1 = int32_array(current_id1, "current_id1")
    c2 = int32_array(current_id2, "current_id2")
    cw = float64_array(current_cost, "current_cost")
    d1 = int32_array(available_id1, "available_id1")
    d2 = int32_array(available_id2, "available_id2")
    dw = float64_array(available_cost, "available_cost")
    n = same_length(ids=som, sup=s, taille=t)
    nc = same_length(current_id1=c1, current_id2=c2, current_cost=cw)
    nd = same_length(available_id1=d1, available_id2=d2, available_cost=dw)
    room = Room(bouclage_room(nd), som)
    run_call(load_library("netstage2").Bouclage, iptr(som), iptr(s), iptr(t), iptr(c1), iptr(c2),
             dptr(cw), iptr(d1), iptr(d2), dptr(dw), iptr(room.first), iptr(room.second),
             dptr(room.cost), iptr(table), n, nc, nd, rows=n + nc + nd)
    return Links(*room.written())
