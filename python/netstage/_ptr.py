"""Pointers to numpy arrays for the ctypes calls."""

from __future__ import annotations

from ctypes import POINTER, c_double, c_int32

import numpy as np

_INT = POINTER(c_int32)
_DBL = POINTER(c_double)


def iptr(a: np.ndarray):
    """A pointer to a contiguous int32 array."""
    assert a.dtype == np.int32 and a.flags.c_contiguous
    return a.ctypes.data_as(_INT)


def dptr(a: np.ndarray):
    """A pointer to a contiguous float64 array."""
    assert a.dtype == np.float64 and a.flags.c_contiguous
    return a.ctypes.data_as(_DBL)
