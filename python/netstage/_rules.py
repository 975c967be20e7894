"""The input rules of ``design``: what each column of a network's tables allows.

These are the rules that netplan applies to its CSV files. A value that breaks one raises
ValueError naming the table, the row (counted from 1, as the data rows of a file; the index in
the caller's sequence follows) and the column, and saying what the column allows; a value that is
not a number at all raises TypeError, named the same way. Links and demands with an end that is
no point are not an error: they are left out, counted in the summary, and warned about with an
``UnknownPointWarning``. The entry points (``kruskal`` ...) pass their arguments to the libraries
as they are; these rules are the design's.
"""

from __future__ import annotations

import numbers
import warnings
from dataclasses import dataclass
from typing import Any, Callable, Optional

import numpy as np

from ._convert import INT32_MAX, INT32_MIN, _one_dimensional, same_length
from .options import LoopingEntry

__all__ = ["UnknownPointWarning", "COLUMNS", "Column", "NetworkInput", "read_network",
           "check_looping"]


class UnknownPointWarning(UserWarning):
    """Links or demands with an end that is no point were left out of a design."""


@dataclass(frozen=True)
class Column:
    """One column of an input table and what it allows."""

    table: str
    name: str
    whole: bool  #: an int32 column (identifiers, marks, sizes); otherwise float64
    allowed: str  #: what the column allows, as the messages say it
    ok: Optional[Callable[[np.ndarray], np.ndarray]] = None  #: allowed values among the numbers
    identifier: bool = False  #: True and False are refused (they are no identifiers)


_IDENTIFIER = f"a whole number from {INT32_MIN} to {INT32_MAX}"


def _zero_or_one(v: np.ndarray) -> np.ndarray:
    return (v == 0) | (v == 1)


def _not_negative(v: np.ndarray) -> np.ndarray:
    return v >= 0


def _finite_not_negative(v: np.ndarray) -> np.ndarray:
    return np.isfinite(v) & (v >= 0)


#: Every column of the three tables, with its rule.
COLUMNS = {(c.table, c.name): c for c in (
    Column("points", "id", True, _IDENTIFIER, identifier=True),
    Column("points", "sup", True, "0 or 1 (1 marks a hub)", _zero_or_one),
    Column("points", "taille", True, f"a whole number, 0 or more (up to {INT32_MAX})",
           _not_negative),
    Column("links", "id1", True, _IDENTIFIER, identifier=True),
    Column("links", "id2", True, _IDENTIFIER, identifier=True),
    Column("links", "cost", False, "a finite number, 0 or more (0 for a free link)",
           _finite_not_negative),
    Column("links", "built", True, "0 or 1 (1, or True, for a link already built)", _zero_or_one),
    Column("demands", "origin", True, _IDENTIFIER, identifier=True),
    Column("demands", "destination", True, _IDENTIFIER, identifier=True),
)}


def _where(table: str, i: int, column: str | None = None) -> str:
    at = f"{table} row {i + 1} (index {i})"
    return at if column is None else f"{at}, column {column}"


def _refuse(col: Column, i: int, value: Any) -> ValueError:
    value = value.item() if isinstance(value, np.generic) else value
    return ValueError(f"{_where(col.table, i, col.name)}: {value!r} is not allowed; "
                      f"{col.name} must be {col.allowed}")


def _numbers(col: Column, arr: np.ndarray) -> np.ndarray:
    """Which elements are numbers the column's type can hold (whole and 32-bit for an int32
    column); raises TypeError at the first element that is not a number."""
    kind = arr.dtype.kind
    if kind == "O":
        ok = np.ones(arr.size, dtype=bool)
        for i, v in enumerate(arr.tolist()):
            if isinstance(v, bool) and col.identifier:
                ok[i] = False
            elif isinstance(v, numbers.Integral):
                ok[i] = not col.whole or INT32_MIN <= int(v) <= INT32_MAX
            elif isinstance(v, numbers.Real):
                f = float(v)
                ok[i] = not col.whole or (f.is_integer() and INT32_MIN <= f <= INT32_MAX)
            else:
                raise TypeError(f"{_where(col.table, i, col.name)}: expected a number, got "
                                f"{type(v).__name__}; {col.name} must be {col.allowed}")
        return ok
    if kind == "b":
        return np.full(arr.size, not col.identifier)
    if kind in "iu":
        if not col.whole or np.can_cast(arr.dtype, np.int32):
            return np.ones(arr.size, dtype=bool)
        return (arr >= INT32_MIN) & (arr <= INT32_MAX)
    if kind == "f":
        if not col.whole:
            return np.ones(arr.size, dtype=bool)
        with np.errstate(invalid="ignore"):
            return (np.isfinite(arr) & (arr == np.floor(arr)) & (arr >= INT32_MIN)
                    & (arr <= INT32_MAX))
    raise TypeError(f"{col.table} column {col.name}: expected numbers, got an array of "
                    f"{arr.dtype}; {col.name} must be {col.allowed}")


def read_column(values: Any, table: str, name: str) -> np.ndarray:
    """Column ``name`` of ``table`` as a contiguous int32 or float64 array, every value checked
    against the column's rule."""
    col = COLUMNS[table, name]
    arr = _one_dimensional(values, f"{table} column {name}")
    ok = _numbers(col, arr)
    bad = np.flatnonzero(~ok)
    if bad.size:
        raise _refuse(col, int(bad[0]), arr[bad[0]])
    out = np.ascontiguousarray(arr, dtype=np.int32 if col.whole else np.float64)
    if col.ok is not None:
        bad = np.flatnonzero(~col.ok(out))
        if bad.size:
            raise _refuse(col, int(bad[0]), out[bad[0]])
    return out


@dataclass(frozen=True)
class NetworkInput:
    """A network's tables once checked: the rows with an end that is no point left out."""

    ids: np.ndarray
    sup: np.ndarray
    taille: np.ndarray
    id1: np.ndarray
    id2: np.ndarray
    cost: np.ndarray
    built: np.ndarray  #: bool, one per kept link
    origins: np.ndarray
    destinations: np.ndarray
    links_left_out: int
    demands_left_out: int


def _read_points(pid: Any, psup: Any, ptaille: Any) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
    ids = read_column(pid, "points", "id")
    sup = read_column(psup, "points", "sup")
    taille = read_column(ptaille, "points", "taille")
    same_length(**{"points id": ids, "points sup": sup, "points taille": taille})
    if ids.size == 0:
        raise ValueError("points: no rows; a design needs at least one point")
    _, first = np.unique(ids, return_index=True)
    if first.size != ids.size:
        again = np.ones(ids.size, dtype=bool)
        again[first] = False
        j = int(np.flatnonzero(again)[0])
        i = int(np.flatnonzero(ids == ids[j])[0])
        raise ValueError(f"{_where('points', j, 'id')}: {int(ids[j])} is repeated (first at "
                         f"row {i + 1}); each point must have an id of its own")
    return ids, sup, taille


def _known(table: str, ends: dict[str, np.ndarray], ids: np.ndarray) -> np.ndarray:
    """Which rows have every end among the points; warns about the others."""
    known = np.ones(next(iter(ends.values())).size, dtype=bool)
    for v in ends.values():
        known &= np.isin(v, ids)
    unknown = np.flatnonzero(~known)
    if unknown.size:
        i = int(unknown[0])
        first = ", ".join(f"{name} {int(v[i])}" for name, v in ends.items()
                          if not np.isin(v[i], ids))
        rows = "1 row" if unknown.size == 1 else f"{unknown.size} rows"
        warnings.warn(f"{table}: {rows} with an end that is no point left out (first: "
                      f"{_where(table, i)}, {first}); the summary counts them in "
                      f"{table}_left_out", UnknownPointWarning, stacklevel=4)
    return known


def read_network(points: tuple[Any, Any, Any], links: tuple[Any, Any, Any, Any],
                 demands: tuple[Any, Any]) -> NetworkInput:
    """The columns of the three tables, checked, with the links and demands that name an
    unknown point left out. A missing built column makes every link a candidate."""
    ids, sup, taille = _read_points(*points)
    lid1, lid2, lcost, lbuilt = links
    a = read_column(lid1, "links", "id1")
    b = read_column(lid2, "links", "id2")
    w = read_column(lcost, "links", "cost")
    built = (np.zeros(a.size, dtype=np.int32) if lbuilt is None
             else read_column(lbuilt, "links", "built"))
    same_length(**{"links id1": a, "links id2": b, "links cost": w, "links built": built})
    o = read_column(demands[0], "demands", "origin")
    d = read_column(demands[1], "demands", "destination")
    same_length(**{"demands origin": o, "demands destination": d})
    keep = _known("links", {"id1": a, "id2": b}, ids)
    want = _known("demands", {"origin": o, "destination": d}, ids)
    return NetworkInput(ids, sup, taille, a[keep], b[keep], w[keep], built[keep].astype(bool),
                        o[want], d[want], int(keep.size - keep.sum()),
                        int(want.size - want.sum()))


def check_looping(table: np.ndarray) -> None:
    """The looping options netplan refuses too: a negative large size."""
    size = int(table[LoopingEntry.NETSTAGE2_LARGE_SIZE])
    if size < 0:
        raise ValueError(f"large_size = {size} is not allowed; large_size must be a whole "
                         f"number, 0 or more")
