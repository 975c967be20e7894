"""What a design achieved, measured on the designed network itself: the points on a loop, the
connected parts and the looping sub-networks. Walks use explicit stacks, never recursion, so
chains of any length are fine."""

from __future__ import annotations

import numpy as np

__all__ = ["positions", "on_a_loop", "part_sizes", "first_seen_order"]


def positions(ids: np.ndarray, values: np.ndarray) -> np.ndarray:
    """The index in ``ids`` (distinct) of each of ``values`` (each one of ``ids``)."""
    order = np.argsort(ids, kind="stable")
    return order[np.searchsorted(ids[order], values)]


def on_a_loop(n: int, u: np.ndarray, v: np.ndarray) -> np.ndarray:
    """For each of ``n`` points, whether it lies on a cycle of the links ``u[i]`` - ``v[i]``
    (point indices): whether one of its links is not a bridge. Parallel links form a cycle, a
    self-link does not."""
    keep = u != v
    u, v = u[keep], v[keep]
    m = u.size
    ends = np.concatenate([u, v])
    order = np.argsort(ends, kind="stable")
    start = np.searchsorted(ends[order], np.arange(n + 1)).tolist()
    neighbour = np.concatenate([v, u])[order].tolist()
    link = np.concatenate([np.arange(m), np.arange(m)])[order].tolist()
    # Bridges by entry times and low links; `via[x]` is the link a point was reached by, so that
    # a parallel link back to the parent counts as a second way.
    tin, low, via = [-1] * n, [0] * n, [-1] * n
    nxt = start[:n]
    bridge = np.zeros(m, dtype=bool)
    timer = 0
    for root in range(n):
        if tin[root] >= 0 or start[root] == start[root + 1]:
            continue
        tin[root] = low[root] = timer
        timer += 1
        stack = [root]
        while stack:
            x = stack[-1]
            k = nxt[x]
            if k < start[x + 1]:
                nxt[x] = k + 1
                e = link[k]
                if e == via[x]:
                    continue
                y = neighbour[k]
                if tin[y] >= 0:
                    if tin[y] < low[x]:
                        low[x] = tin[y]
                else:
                    tin[y] = low[y] = timer
                    timer += 1
                    via[y] = e
                    stack.append(y)
                continue
            stack.pop()
            if stack:
                p = stack[-1]
                if low[x] < low[p]:
                    low[p] = low[x]
                if low[x] > tin[p]:
                    bridge[via[x]] = True
    on = np.zeros(n, dtype=bool)
    on[u[~bridge]] = True
    on[v[~bridge]] = True
    return on


def part_sizes(labels: np.ndarray) -> np.ndarray:
    """The number of points of each part (points of equal label), largest first."""
    _, counts = np.unique(labels, return_counts=True)
    return np.sort(counts)[::-1]


def first_seen_order(labels_in_order: np.ndarray) -> np.ndarray:
    """The distinct labels in the order of their first appearance."""
    _, first = np.unique(labels_in_order, return_index=True)
    return labels_in_order[np.sort(first)]
