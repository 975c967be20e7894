"""The forms a table may take in ``design``: rows, or columns by name."""

from __future__ import annotations

from collections.abc import Mapping, Sequence
from operator import itemgetter
from typing import Any

import numpy as np

__all__ = ["columns_of", "where", "WHOLE"]

#: The columns that hold whole numbers (the others, costs and coordinates, hold any number).
WHOLE = {"id", "sup", "taille", "id1", "id2", "built", "origin", "destination"}
_INT64 = np.iinfo(np.int64)


def where(table: str, i: int, column: str | None = None, label: int | None = None) -> str:
    """A row's place in messages, as the core names it: its position from 1, then its index."""
    at = f"{table} row {i + 1} (index {i if label is None else label})"
    return at if column is None else f"{at}, column {column}"


_where = where


def _is_row_type(t: type) -> bool:
    return hasattr(t, "__len__") and not issubclass(t, (str, bytes, Mapping))


def _fields_of_rows(rows: Sequence[Any], name: str, columns: tuple[str, ...],
                    optional: tuple[str, ...]) -> list[Any]:
    """The columns of rows given as a sequence, each field as given (so that True or 2.0 is
    still itself when its column is checked). Every row has the fields of the first, which
    has every column but the optional ones at the end; a row that does not is named, with its
    first missing column or the place of its first extra field."""
    schema = ", ".join(columns) + (f" ({' and '.join(optional)} may be left out of every row)"
                                   if optional else "")
    if not all(map(_is_row_type, set(map(type, rows)))):
        i = next(i for i, row in enumerate(rows) if not _is_row_type(type(row)))
        raise TypeError(f"{_where(name, i)}: expected a row of {schema}, got "
                        f"{type(rows[i]).__name__}")
    lengths = np.fromiter(map(len, rows), dtype=np.int64, count=len(rows))
    n = int(lengths[0])
    fits = len(columns) - len(optional) <= n <= len(columns)
    bad = np.flatnonzero(lengths != n) if fits else np.array([0])
    if bad.size:
        i = int(bad[0])
        k = int(lengths[i])
        have = f"the row has {k} field{'' if k == 1 else 's'}"
        if fits:
            have += f", row 1 has {n}"
        if k < (n if fits else len(columns)):
            raise ValueError(f"{_where(name, i)}, column {columns[k]}: missing; {have}; rows of "
                             f"{name} hold {schema}")
        extra = n + 1 if fits else len(columns) + 1
        raise ValueError(f"{_where(name, i)}, column {extra}: an extra field; {have}; rows of "
                         f"{name} hold {schema}")
    return [list(map(itemgetter(k), rows)) if k < n else None for k in range(len(columns))]


def columns_of(value: Any, name: str, columns: tuple[str, ...], optional: tuple[str, ...] = ()
               ) -> list[Any]:
    """The columns of a table given as rows (a sequence of rows, a 2-D array, a DataFrame
    without the column names), or by name (a mapping of columns, a structured array, a
    DataFrame). Columns in ``optional`` may be left out (at the end of the rows, or by name) and
    are then None."""
    required = [c for c in columns if c not in optional]
    if (isinstance(value, Mapping) or getattr(getattr(value, "dtype", None), "names", None)
            or (hasattr(value, "columns") and all(c in value.columns for c in required))):
        missing = [c for c in columns if c not in optional and c not in _keys(value)]
        if missing:
            raise ValueError(f"{name}: missing column(s) {', '.join(missing)}")
        return [value[c] if c in _keys(value) else None for c in columns]
    if isinstance(value, (str, bytes)) or value is None:
        raise TypeError(f"{name}: expected rows of {', '.join(columns)}, "
                        f"got {type(value).__name__}")
    if isinstance(value, Sequence) and not hasattr(value, "__array__"):
        if len(value) == 0:
            return [np.empty(0, dtype=np.int32) if c in required else None for c in columns]
        return _fields_of_rows(value, name, columns, optional)
    try:
        arr = np.asarray(value)
        if arr.dtype.kind in "USV":
            # Text among numbers makes every field text: keep each field as given, so that the
            # one that is no number is named.
            arr = np.asarray(value, dtype=object)
    except (TypeError, ValueError) as exc:
        raise TypeError(f"{name}: expected rows of {', '.join(columns)} ({exc})") from None
    if arr.ndim == 1 and arr.size == 0:
        return [np.empty(0, dtype=np.int32) if c in required else None for c in columns]
    if arr.ndim != 2 or not len(required) <= arr.shape[1] <= len(columns):
        raise ValueError(f"{name}: expected rows of {', '.join(columns)}, got shape {arr.shape}")
    if arr.dtype.kind == "f":
        return [(_whole_of_floats(arr[:, k]) if c in WHOLE else arr[:, k])
                if k < arr.shape[1] else None for k, c in enumerate(columns)]
    return [arr[:, k] if k < arr.shape[1] else None for k in range(len(columns))]


def _whole_of_floats(column: np.ndarray) -> np.ndarray:
    """A whole-number column of a 2-D float array, whose one dtype all its columns share (as
    np.loadtxt reads a file, costs and all): its whole values as integers; any other value stays
    a float, refused at its row."""
    with np.errstate(invalid="ignore"):
        whole = (np.isfinite(column) & (column == np.floor(column)) & (column >= -2.0**63)
                 & (column < 2.0**63))
    if whole.all():
        return column.astype(np.int64)
    out = column.astype(object)
    out[whole] = column[whole].astype(np.int64)
    return out


def _keys(value: Any) -> Any:
    names = getattr(getattr(value, "dtype", None), "names", None)
    return names if names else value.keys()
