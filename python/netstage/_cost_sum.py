"""Sums of costs free of float noise, as netplan takes them: each cost as the decimal it prints as
(its shortest round-trip form, what a file says), the decimals added exactly, the total rounded
once to the nearest double. So 656.01 + 0.1 + 0.2 is 656.31, in any order."""

from __future__ import annotations

import decimal
from typing import Any

import numpy as np

__all__ = ["EXACT", "exact_sum", "nearest"]

#: Exact for any finite doubles: their decimals span at most 309 digits before the point and 324
#: after it, plus a few for the carries of up to 2^31 terms. The Inexact trap guards that.
EXACT = decimal.Context(prec=1000, Emin=-decimal.MAX_EMAX, Emax=decimal.MAX_EMAX,
                        traps=[decimal.Inexact, decimal.InvalidOperation])


def exact_sum(costs: Any) -> decimal.Decimal:
    """The exact sum of the costs' shortest decimal forms (repr, as netplan's files write them)."""
    values = costs.tolist() if isinstance(costs, np.ndarray) else list(costs)
    with decimal.localcontext(EXACT):
        return sum(map(decimal.Decimal, map(repr, values)), decimal.Decimal(0))


def nearest(*sums: decimal.Decimal) -> float:
    """The nearest double to the exact total of some exact sums (inf beyond the largest)."""
    with decimal.localcontext(EXACT):
        return float(sum(sums, decimal.Decimal(0)))
