"""The C types of the entry points' arguments, defined once, and pointers to numpy arrays."""

from __future__ import annotations

from ctypes import POINTER, c_double, c_int32

import numpy as np

__all__ = ["INT_P", "DBL_P", "COUNT", "iptr", "dptr"]

INT_P = POINTER(c_int32)  #: an ``int*`` argument: identifiers, marks, sizes, parameters
DBL_P = POINTER(c_double)  #: a ``double*`` argument: costs (weights)
COUNT = c_int32  #: an ``int`` count, passed by value


def iptr(a: np.ndarray):
    """A pointer to a contiguous int32 array."""
    assert a.dtype == np.int32 and a.flags.c_contiguous
    return a.ctypes.data_as(INT_P)


def dptr(a: np.ndarray):
    """A pointer to a contiguous float64 array."""
    assert a.dtype == np.float64 and a.flags.c_contiguous
    return a.ctypes.data_as(DBL_P)
