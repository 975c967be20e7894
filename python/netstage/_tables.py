"""The forms a table may take in ``design``: rows, or columns by name."""

from __future__ import annotations

from collections.abc import Mapping
from typing import Any

import numpy as np

__all__ = ["columns_of"]


def columns_of(value: Any, name: str, columns: tuple[str, ...], optional: tuple[str, ...] = ()
               ) -> list[Any]:
    """The columns of a table given as rows (a 2-D array-like, a DataFrame without the column
    names), or by name (a mapping of columns, a structured array, a DataFrame). Columns in
    ``optional`` may be left out (at the end of the rows, or by name) and are then None."""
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
    return [arr[:, k] if k < arr.shape[1] else None for k in range(len(columns))]


def _keys(value: Any) -> Any:
    names = getattr(getattr(value, "dtype", None), "names", None)
    return names if names else value.keys()
