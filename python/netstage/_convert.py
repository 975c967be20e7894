"""Turning the caller's sequences into the contiguous arrays that cross the C interface.

Identifiers, marks and sizes become int32, costs float64, each converted once. A value that does not
fit an int32, or a non-whole number where an integer is expected, raises ValueError naming the
argument; a value that is not a number at all (text, None, objects) raises TypeError.
"""

from __future__ import annotations

import numbers
from collections.abc import Sequence
from typing import Any, Union

import numpy as np
import numpy.typing as npt

__all__ = ["INT32_MIN", "INT32_MAX", "IntArrayLike", "FloatArrayLike", "int32_array",
           "float64_array", "same_length", "int_option"]

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1

#: What the entry points accept for identifiers, marks and sizes: a sequence or array of integers.
IntArrayLike = Union[Sequence[int], npt.NDArray[np.integer]]
#: What the entry points accept for costs: a sequence or array of real numbers (NaN allowed).
FloatArrayLike = Union[Sequence[float], npt.NDArray[np.floating], npt.NDArray[np.integer]]


def _one_dimensional(value: Any, name: str) -> np.ndarray:
    if isinstance(value, (str, bytes, bytearray)) or value is None:
        raise TypeError(f"{name}: expected a sequence of numbers, got {type(value).__name__}")
    try:
        arr = np.asarray(value)
    except (TypeError, ValueError) as exc:
        raise TypeError(f"{name}: expected a flat sequence of numbers ({exc})") from None
    if arr.ndim == 0:
        raise TypeError(f"{name}: expected a sequence of numbers, got {type(value).__name__}")
    if arr.ndim != 1:
        raise ValueError(f"{name}: expected a one-dimensional sequence, got shape {arr.shape}")
    if arr.dtype.names is not None:
        raise TypeError(f"{name}: expected numbers, got a structured array")
    return arr


def _out_of_range(name: str, index: int, value: Any) -> ValueError:
    return ValueError(f"{name}[{index}] = {value!r} does not fit a 32-bit signed integer "
                      f"({INT32_MIN} to {INT32_MAX})")


def _objects_to_int64(arr: np.ndarray, name: str) -> np.ndarray:
    """Elements of an object array, each a whole number that fits an int32, as int64."""
    out = np.empty(arr.shape, dtype=np.int64)
    for i, v in enumerate(arr.tolist()):
        if isinstance(v, numbers.Integral):
            v = int(v)
        elif isinstance(v, numbers.Real):
            f = float(v)
            if not f.is_integer():
                raise ValueError(f"{name}[{i}] = {v!r} is not a whole number")
            v = int(f)
        else:
            raise TypeError(f"{name}[{i}]: expected an integer, got {type(v).__name__}")
        if not INT32_MIN <= v <= INT32_MAX:
            raise _out_of_range(name, i, v)
        out[i] = v
    return out


def int32_array(value: IntArrayLike, name: str) -> np.ndarray:
    """``value`` as a contiguous int32 array; whole floats (1.0) are accepted, booleans count as
    0 and 1. Raises ValueError when an element is not whole or does not fit, TypeError when it is
    not a number."""
    arr = _one_dimensional(value, name)
    kind = arr.dtype.kind
    if kind == "O":
        arr = _objects_to_int64(arr, name)
    elif kind == "f":
        arr = arr.astype(np.float64)
        bad = np.flatnonzero(~np.isfinite(arr) | (arr != np.floor(arr)))
        if bad.size:
            raise ValueError(f"{name}[{bad[0]}] = {arr[bad[0]]!r} is not a whole number")
        bad = np.flatnonzero((arr < INT32_MIN) | (arr > INT32_MAX))
        if bad.size:
            raise _out_of_range(name, int(bad[0]), float(arr[bad[0]]))
    elif kind in "iu":
        if not np.can_cast(arr.dtype, np.int32):
            over = arr > INT32_MAX
            bad = np.flatnonzero(over if kind == "u" else over | (arr < INT32_MIN))
            if bad.size:
                raise _out_of_range(name, int(bad[0]), int(arr[bad[0]]))
    elif kind != "b":
        raise TypeError(f"{name}: expected integers, got an array of {arr.dtype}")
    return np.ascontiguousarray(arr, dtype=np.int32)


def float64_array(value: FloatArrayLike, name: str) -> np.ndarray:
    """``value`` as a contiguous float64 array. NaN and infinities pass as they are; raises
    TypeError when an element is not a real number."""
    arr = _one_dimensional(value, name)
    kind = arr.dtype.kind
    if kind == "O":
        for i, v in enumerate(arr.tolist()):
            if not isinstance(v, numbers.Real):
                raise TypeError(f"{name}[{i}]: expected a real number, got {type(v).__name__}")
        return np.ascontiguousarray(arr, dtype=np.float64)
    if kind not in "fiub":
        raise TypeError(f"{name}: expected real numbers, got an array of {arr.dtype}")
    return np.ascontiguousarray(arr, dtype=np.float64)


def same_length(**arrays: np.ndarray) -> int:
    """The common length of the arrays (which describe the rows of one table), checked to be
    equal and to fit the int32 count of the C interface."""
    lengths = {name: len(a) for name, a in arrays.items()}
    if len(set(lengths.values())) > 1:
        described = ", ".join(f"{name} has {n}" for name, n in lengths.items())
        raise ValueError(f"{', '.join(lengths)} must have the same length ({described})")
    n = next(iter(lengths.values()))
    if n > INT32_MAX:
        raise ValueError(f"{', '.join(lengths)}: {n} rows do not fit the 32-bit count")
    return n


def int_option(value: Any, name: str, lo: int, hi: int) -> int:
    """A whole-number option (not a bool) within [lo, hi]."""
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name}: expected an integer, got {type(value).__name__}")
    v = int(value)
    if not lo <= v <= hi:
        raise ValueError(f"{name} = {v} is out of range ({lo} to {hi})")
    return v
