"""The input rules of ``design``: what each column of a network's tables allows.

These are the rules that netplan applies to its CSV files. A value that breaks one raises
ValueError naming the table, the row (counted from 1, as the data rows of a file; the index in
the caller's sequence follows) and the column, and saying what the column allows; a value that is
not a number at all raises TypeError, named the same way. Links and demands with an end that is
no point are not an error: they are left out, counted in the summary, and warned about with an
``UnknownPointWarning``; so are links from a point to itself (id1 equal to id2), with a
``SelfLinkWarning``. The entry points (``kruskal`` ...) pass their arguments to the libraries
as they are; these rules are the design's.
"""

from __future__ import annotations

import decimal
import math
import numbers
import warnings
from dataclasses import dataclass
from typing import Any, Callable, Optional

import numpy as np

from ._convert import INT32_MAX, INT32_MIN, _one_dimensional, same_length
from ._cost_sum import EXACT, exact_sum
from .options import LoopingEntry

__all__ = ["UnknownPointWarning", "SelfLinkWarning", "COLUMNS", "Column", "NetworkInput", "read_network",
           "check_looping", "check_column"]


class UnknownPointWarning(UserWarning):
    """Links or demands with an end that is no point were left out of a design."""


class SelfLinkWarning(UserWarning):
    """Links from a point to itself were left out of a design: no design can use them."""


@dataclass(frozen=True)
class Column:
    """One column of an input table and what it allows."""

    table: str
    name: str
    whole: bool  #: an int32 column (identifiers, marks, sizes); otherwise float64
    allowed: str  #: what the column allows, as the messages say it
    ok: Optional[Callable[[np.ndarray], np.ndarray]] = None  #: allowed values among the numbers
    takes_bools: bool = False  #: True and False count as 1 and 0; elsewhere they are refused


_IDENTIFIER = f"a whole number from {INT32_MIN} to {INT32_MAX}"


def _zero_or_one(v: np.ndarray) -> np.ndarray:
    return (v == 0) | (v == 1)


def _not_negative(v: np.ndarray) -> np.ndarray:
    return v >= 0


def _finite_not_negative(v: np.ndarray) -> np.ndarray:
    return np.isfinite(v) & (v >= 0)


#: Every column of the three tables, with its rule.
COLUMNS = {(c.table, c.name): c for c in (
    Column("points", "id", True, _IDENTIFIER),
    Column("points", "sup", True, "0 or 1 (1 marks a hub)", _zero_or_one),
    Column("points", "taille", True, f"a whole number, 0 or more (up to {INT32_MAX})",
           _not_negative),
    Column("links", "id1", True, _IDENTIFIER),
    Column("links", "id2", True, _IDENTIFIER),
    Column("links", "cost", False, "a finite number, 0 or more (0 for a free link)",
           _finite_not_negative),
    Column("links", "built", True, "0 or 1 (1, or True, for a link already built)", _zero_or_one,
           takes_bools=True),
    Column("demands", "origin", True, _IDENTIFIER),
    Column("demands", "destination", True, _IDENTIFIER),
)}


def _where(table: str, i: int, column: str | None = None) -> str:
    at = f"{table} row {i + 1} (index {i})"
    return at if column is None else f"{at}, column {column}"


def _not_held(col: Column, value: Any) -> str:
    """Why a number of the wrong type is refused, where its value alone does not say."""
    if isinstance(value, bool):
        return " (True and False are no numbers here)"
    if (col.whole and isinstance(value, numbers.Real) and not isinstance(value, numbers.Integral)
            and float(value).is_integer()):
        return (f" (a {type(value).__name__}: whole numbers are given as int, as netplan takes "
                f"2 but not 2.0)")
    return ""


def _refuse(col: Column, i: int, value: Any) -> ValueError:
    value = value.item() if isinstance(value, np.generic) else value
    return ValueError(f"{_where(col.table, i, col.name)}: {value!r} is not allowed"
                      f"{_not_held(col, value)}; {col.name} must be {col.allowed}")


#: A broken rule: the row it is on and the error that names it.
Fault = tuple[int, Exception]


def _first(*faults: Optional[Fault]) -> Optional[Fault]:
    """The fault on the lowest row; of faults on one row, the first given (the order in which
    netplan checks the fields of a row)."""
    found = [f for f in faults if f is not None]
    return min(found, key=lambda f: f[0]) if found else None


def _numbers(col: Column, arr: np.ndarray) -> tuple[np.ndarray, Optional[Fault]]:
    """Which elements are numbers the column's type can hold, and the TypeError of the first
    element that is not a number at all (it and the elements after it are marked not held).
    An int32 column holds integers of 32 bits: a float is refused even when whole (2.0), as
    netplan refuses the field '2.0'. True and False are held only where the column takes them
    (numpy's bools too). Raises TypeError for an array of no numbers."""
    kind = arr.dtype.kind
    if kind == "O":
        ok = np.ones(arr.size, dtype=bool)
        for i, v in enumerate(arr.tolist()):
            if isinstance(v, (bool, np.bool_)):
                ok[i] = col.takes_bools
            elif isinstance(v, numbers.Integral):
                ok[i] = not col.whole or INT32_MIN <= int(v) <= INT32_MAX
            elif isinstance(v, numbers.Real):
                ok[i] = not col.whole
            else:
                ok[i:] = False
                return ok, (i, TypeError(f"{_where(col.table, i, col.name)}: expected a number, "
                                         f"got {type(v).__name__}; {col.name} must be "
                                         f"{col.allowed}"))
        return ok, None
    if kind == "b":
        return np.full(arr.size, col.takes_bools), None
    if kind in "iu":
        if not col.whole or np.can_cast(arr.dtype, np.int32):
            return np.ones(arr.size, dtype=bool), None
        return (arr >= INT32_MIN) & (arr <= INT32_MAX), None
    if kind == "f":
        return np.full(arr.size, not col.whole), None
    raise TypeError(f"{col.table} column {col.name}: expected numbers, got an array of "
                    f"{arr.dtype}; {col.name} must be {col.allowed}")


@dataclass(frozen=True)
class CheckedColumn:
    """A column as a contiguous int32 or float64 array, checked up to its first fault: ``values``
    holds the rows before it (all rows when there is none); ``given`` is the column as given."""

    given: np.ndarray
    values: np.ndarray
    fault: Optional[Fault]


def _as_given(values: Any) -> Any:
    """A list or tuple as an array whose elements keep their types: numpy's own array when they
    are all Python ints, all floats or all bools, objects otherwise (numpy would make True 1
    among ints, and 2 a float among floats)."""
    if isinstance(values, (list, tuple)):
        types = set(map(type, values))
        if len(types) > 1 or not types <= {int, float, bool}:
            return np.fromiter(values, dtype=object, count=len(values))
    return values


def check_column(values: Any, table: str, name: str) -> CheckedColumn:
    """Column ``name`` of ``table``, every value checked against the column's rule."""
    col = COLUMNS[table, name]
    arr = arr_given = _one_dimensional(_as_given(values), f"{table} column {name}")
    ok, not_a_number = _numbers(col, arr)
    bad = np.flatnonzero(~ok)
    fault: Optional[Fault] = None
    if bad.size:
        i = int(bad[0])
        fault = not_a_number if not_a_number and not_a_number[0] == i else (i, _refuse(col, i, arr[i]))
        arr = arr[:i]
    out = np.ascontiguousarray(arr, dtype=np.int32 if col.whole else np.float64)
    if col.ok is not None:
        bad = np.flatnonzero(~col.ok(out))
        if bad.size:
            i = int(bad[0])
            fault, out = (i, _refuse(col, i, out[i])), out[:i]
    return CheckedColumn(arr_given, out, fault)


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
    links_left_out: int  #: with an end that is no point, or from a point to itself
    demands_left_out: int


def _checked(table: str, given: dict[str, Any]) -> dict[str, CheckedColumn]:
    """The columns of one table, checked, of one length."""
    cols = {name: check_column(v, table, name) for name, v in given.items()}
    same_length(**{f"{table} {name}": c.given for name, c in cols.items()})
    return cols


def _raise_first(*faults: Optional[Fault]) -> None:
    fault = _first(*faults)
    if fault is not None:
        raise fault[1]


def _repeated(ids: np.ndarray) -> Optional[Fault]:
    """The first row whose id an earlier row has."""
    _, first = np.unique(ids, return_index=True)
    if first.size == ids.size:
        return None
    again = np.ones(ids.size, dtype=bool)
    again[first] = False
    j = int(np.flatnonzero(again)[0])
    i = int(np.flatnonzero(ids == ids[j])[0])
    return j, ValueError(f"{_where('points', j, 'id')}: {int(ids[j])} is repeated (first at "
                         f"row {i + 1}); each point must have an id of its own")


def _cost_total(cost: np.ndarray) -> Optional[Fault]:
    """The exact sum of all costs (links to unknown points included), as the summary sums them,
    rounds to a finite double, so that every sum of some of them is finite; the row whose cost
    takes it beyond is named, as netplan names it. A running total in doubles is within a factor
    1 + 2^-22 of the exact one, so the exact sums are only taken from the row where it reaches
    half the largest double."""
    with np.errstate(over="ignore"):
        total = np.add.accumulate(cost)
    near = np.flatnonzero(total >= np.finfo(np.float64).max / 2)
    if not near.size:
        return None
    start = int(near[0])
    exact = exact_sum(cost[:start])
    for i in range(start, cost.size):
        exact = EXACT.add(exact, decimal.Decimal(repr(float(cost[i]))))
        if math.isinf(float(exact)):
            break
    else:
        return None
    return i, ValueError(f"{_where('links', i, 'cost')}: {cost[i].item()!r} takes the sum of the "
                         f"costs beyond the largest double (about 1.8e308); all costs together "
                         f"must stay finite")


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


def _not_to_itself(a: np.ndarray, b: np.ndarray, known: np.ndarray) -> np.ndarray:
    """Which of the links with known ends join two points; warns about the others."""
    itself = known & (a == b)
    rows = np.flatnonzero(itself)
    if rows.size:
        i = int(rows[0])
        count = "1 row" if rows.size == 1 else f"{rows.size} rows"
        warnings.warn(f"links: {count} joining a point to itself left out (first: "
                      f"{_where('links', i)}, id1 {int(a[i])}, id2 {int(b[i])}); the summary "
                      f"counts them in links_left_out", SelfLinkWarning, stacklevel=4)
    return ~itself


def read_network(points: tuple[Any, Any, Any], links: tuple[Any, Any, Any, Any],
                 demands: tuple[Any, Any]) -> NetworkInput:
    """The columns of the three tables, checked, with the links and demands that name an
    unknown point, and the links from a point to itself, left out. A missing built column makes
    every link a candidate.

    Tables are checked in the order points, links, demands, and each row by row, as netplan
    reads its files: the error raised is that of the first row with a fault, and within a row
    the first column (id before its repetition; a cost before the total it takes too far)."""
    p = _checked("points", dict(zip(("id", "sup", "taille"), points)))
    if p["id"].given.size == 0:
        raise ValueError("points: no rows; a design needs at least one point")
    _raise_first(p["id"].fault, _repeated(p["id"].values), p["sup"].fault, p["taille"].fault)
    ids = p["id"].values
    lid1, lid2, lcost, lbuilt = links
    if lbuilt is None:
        lbuilt = np.zeros(_one_dimensional(lid1, "links column id1").size, dtype=np.int32)
    k = _checked("links", {"id1": lid1, "id2": lid2, "cost": lcost, "built": lbuilt})
    _raise_first(k["id1"].fault, k["id2"].fault, k["cost"].fault, _cost_total(k["cost"].values),
                 k["built"].fault)
    a, b, w, built = (k[c].values for c in ("id1", "id2", "cost", "built"))
    q = _checked("demands", {"origin": demands[0], "destination": demands[1]})
    _raise_first(q["origin"].fault, q["destination"].fault)
    o, d = q["origin"].values, q["destination"].values
    keep = _known("links", {"id1": a, "id2": b}, ids)
    keep &= _not_to_itself(a, b, keep)
    want = _known("demands", {"origin": o, "destination": d}, ids)
    return NetworkInput(ids, p["sup"].values, p["taille"].values, a[keep], b[keep], w[keep],
                        built[keep].astype(bool), o[want], d[want], int(keep.size - keep.sum()),
                        int(want.size - want.sum()))


def check_looping(table: np.ndarray) -> None:
    """The named looping options netplan refuses too: a negative large size (a raw table is
    taken as it is, as netplan's --params takes it)."""
    size = int(table[LoopingEntry.NETSTAGE2_LARGE_SIZE])
    if size < 0:
        raise ValueError(f"large_size = {size} is not allowed; large_size must be a whole "
                         f"number, 0 or more")
