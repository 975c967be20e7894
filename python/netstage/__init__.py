"""netstage: the backhaul network design stages, for numpy arrays and sequences.

Entry points, one per library function:

- ``pre_kruskal(ids, id1, id2)``: component labels of a set of links.
- ``kruskal(ids, id1, id2, cost, labels=None)``: the cheapest spanning tree (or forest).
- ``bouclage(ids, sup, taille, current..., available..., **looping)``: links that bring points
  onto loops; the options are those of ``looping_table``.
- ``dijkstra(ids, id1, id2, cost, origins, destinations)``: the union of the demands' shortest
  paths.

``design(points, links, demands, **looping)`` chains the four under netplan's input rules and
returns a ``Summary`` with the fields of netplan's summary.json (``Summary.to_dict()``);
``to_networkx`` and ``from_networkx`` convert to and from NetworkX graphs. A long call can be
interrupted with Ctrl-C at once (``netstage._call`` tells how). Inputs are converted once to int32
(identifiers, marks, sizes) and float64 (costs); the outputs are numpy arrays of exactly the rows
the libraries wrote. The shared libraries are found as ``netstage._loader`` describes
(``NETSTAGE_LIB_DIR``, the source tree's ``build/``, then the system loader).
"""

from ._loader import LibraryNotFoundError, load_library
from ._rules import SelfLinkWarning, UnknownPointWarning
from ._types import Links, Routes
from .design import Design, Summary, design
from .graphs import Network, from_networkx, to_networkx
from .looping import bouclage
from .options import LOOPING_OPTIONS, LoopingEntry, looping_table
from .routing import dijkstra
from .spanning import kruskal, pre_kruskal

__version__ = "1.1.0"

__all__ = [
    "pre_kruskal", "kruskal", "bouclage", "dijkstra", "looping_table", "LOOPING_OPTIONS",
    "LoopingEntry", "design", "Design", "Summary", "UnknownPointWarning", "SelfLinkWarning",
    "Links", "Routes", "Network", "to_networkx", "from_networkx", "load_library",
    "LibraryNotFoundError",
]
