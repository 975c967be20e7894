"""netstage: the backhaul network design stages, for numpy arrays and sequences.

Entry points, one per library function:

- ``pre_kruskal(ids, id1, id2)``: component labels of a set of links.
- ``kruskal(ids, id1, id2, cost, labels=None)``: the cheapest spanning tree (or forest).
- ``bouclage(ids, sup, taille, current..., available..., **looping)``: links that bring points
  onto loops; the options are those of ``looping_table``.
- ``dijkstra(ids, id1, id2, cost, origins, destinations)``: the union of the demands' shortest
  paths.

``design(points, links, demands, **options)`` is netplan's design, run by the same core (the
compiled extension ``netstage._core``): the same input rules and messages, candidates, GIS inputs,
the optimal looping, and a ``Design`` with netplan's summary, frames of design.gpkg's layers, its
page and ``Design.write``; ``to_networkx`` and ``from_networkx`` convert to and from NetworkX
graphs. A long call can be interrupted with Ctrl-C at once (``netstage._call`` tells how). The
entry points' inputs are converted once to int32 (identifiers, marks, sizes) and float64 (costs);
their outputs are numpy arrays of exactly the rows the libraries wrote. The shared libraries and
the extension are found as ``netstage._loader`` and ``netstage._extension`` describe
(``NETSTAGE_LIB_DIR``, the source tree's ``build/``, then an installed copy).
"""

from ._loader import LibraryNotFoundError, load_library
from ._types import Links, Routes
from .design import (Design, InputWarning, SelfLinkWarning, Summary, UnknownPointWarning,
                     candidates, design)
from .graphs import Network, from_networkx, to_networkx
from .looping import bouclage
from .options import LOOPING_OPTIONS, LoopingEntry, looping_table
from .routing import dijkstra
from .spanning import kruskal, pre_kruskal

__version__ = "1.1.0"

__all__ = [
    "pre_kruskal", "kruskal", "bouclage", "dijkstra", "looping_table", "LOOPING_OPTIONS",
    "LoopingEntry", "design", "candidates", "Design", "Summary", "InputWarning",
    "UnknownPointWarning", "SelfLinkWarning", "InputError", "OutputError",
    "Interrupted",
    "Links", "Routes", "Network", "to_networkx", "from_networkx", "load_library",
    "LibraryNotFoundError",
]


def __getattr__(name: str):
    # The core's errors, from the extension once it is loaded: InputError is a ValueError (a
    # value breaks an input rule; the message names its place), OutputError an OSError,
    # Interrupted a RuntimeError (a call's ``interrupt`` event was set).
    if name in ("InputError", "OutputError", "Interrupted"):
        from ._extension import core
        return getattr(core(), name)
    raise AttributeError(f"module 'netstage' has no attribute {name!r}")
