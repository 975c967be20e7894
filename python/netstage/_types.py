"""The row tables that the entry points return."""

from __future__ import annotations

from typing import NamedTuple

import numpy as np

__all__ = ["Links", "Routes"]


class Links(NamedTuple):
    """Links as three columns of equal length: row ``i`` is the link ``id1[i]`` - ``id2[i]`` of
    cost ``cost[i]``. Unpacks as ``id1, id2, cost = links``; ``pandas.DataFrame(links._asdict())``
    makes a table of it."""

    id1: np.ndarray  #: first end of each link (int32)
    id2: np.ndarray  #: second end of each link (int32)
    cost: np.ndarray  #: cost of each link (float64)

    def as_rows(self) -> list[tuple[int, int, float]]:
        """The rows as a list of ``(id1, id2, cost)`` tuples of Python numbers."""
        return list(zip(self.id1.tolist(), self.id2.tolist(), self.cost.tolist()))


class Routes(NamedTuple):
    """The links used by routed demands: row ``i`` says that ``predecessor[i]`` comes just before
    ``point[i]`` on a path from a demand's origin, over a link of cost ``cost[i]``."""

    point: np.ndarray  #: a point of a path (int32)
    predecessor: np.ndarray  #: its neighbour on the origin's side (int32)
    cost: np.ndarray  #: cost of the link between them, not a path length (float64)

    def as_rows(self) -> list[tuple[int, int, float]]:
        """The rows as a list of ``(point, predecessor, cost)`` tuples of Python numbers."""
        return list(zip(self.point.tolist(), self.predecessor.tolist(), self.cost.tolist()))
