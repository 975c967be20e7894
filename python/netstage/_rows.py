"""Output rooms, their sizes, and the number of rows the libraries wrote into them.

The sizes are those of the headers' room functions (netstage1_kruskal_room,
netstage2_bouclage_room, netstage3_dijkstra_room), for the same counts.

The entry points do not return how many rows they wrote: rows are written from index 0 and the
rest of the room keeps what the host put there. Every row the libraries write starts with a point
identifier (a tree or added link's first end, a routed point), so the room's first column is
pre-filled with an identifier that is not among the points: a real row can never hold it, and the
first row that still does marks the end of the rows written, whatever the real rows contain
(identifier 0, costs of 0.0, -1.0 or NaN).
"""

from __future__ import annotations

import numpy as np

from ._convert import INT32_MAX, INT32_MIN

__all__ = ["absent_id", "Room", "kruskal_room", "bouclage_room", "dijkstra_room"]


def kruskal_room(nb_som: int) -> int:
    """Rows of Kruskal's output: a tree over ``nb_som`` points has at most ``nb_som - 1`` links."""
    return nb_som - 1 if nb_som > 1 else 0


def bouclage_room(nb_ar_disp: int) -> int:
    """Rows of Bouclage's output: every available link is added at most once."""
    return nb_ar_disp if nb_ar_disp > 0 else 0


def dijkstra_room(nb_som: int, nb_are: int, nb_ar_sup: int) -> int:
    """Rows of Dijkstra's output: no more than ``nb_ar_sup * (nb_som - 1)`` rows, and no more
    than two (one per orientation) per pair of points joined by a link."""
    if nb_som <= 1 or nb_are <= 0 or nb_ar_sup <= 0:
        return 0
    return min(nb_ar_sup * (nb_som - 1), 2 * nb_are)


def absent_id(ids: np.ndarray) -> int:
    """An int32 that is not among ``ids``. There always is one: ``ids`` holds fewer than 2^32
    values because its length fits an int32."""
    if ids.size == 0:
        return INT32_MIN
    lo = int(ids.min())
    if lo > INT32_MIN:
        return lo - 1
    hi = int(ids.max())
    if hi < INT32_MAX:
        return hi + 1
    u = np.unique(ids).astype(np.int64)
    gap = int(np.flatnonzero(np.diff(u) > 1)[0])
    return int(u[gap]) + 1


class Room:
    """Three output columns (int32, int32, float64) of ``size`` rows, the first pre-filled with a
    point identifier absent from ``ids``, the others with 0 and NaN."""

    def __init__(self, size: int, ids: np.ndarray) -> None:
        self.sentinel = absent_id(ids)
        self.first = np.full(size, self.sentinel, dtype=np.int32)
        self.second = np.zeros(size, dtype=np.int32)
        self.cost = np.full(size, np.nan, dtype=np.float64)

    def written(self) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
        """The rows written: those before the first row whose first column holds the sentinel.

        Raises RuntimeError when a row after that one was written too, which the libraries
        guarantee never to do: the rows would not be the rows of the call."""
        untouched = np.flatnonzero(self.first == self.sentinel)
        n = int(untouched[0]) if untouched.size else self.first.size
        if untouched.size != self.first.size - n:
            raise RuntimeError("the library wrote rows past its first untouched row")
        return self.first[:n].copy(), self.second[:n].copy(), self.cost[:n].copy()
