"""The options of the design as Processing parameters: one row each, named as netstage's keyword
options and netplan's flags (``stop_points`` is ``--stop-points``), with netplan's defaults and
ranges. The algorithms make their parameters from these rows and hand the values to netstage by
the same names."""

from dataclasses import dataclass
from typing import Optional, Tuple

BIG = 1_000_000_000_000  # netplan's bound on a candidate's fixed and per-km costs


@dataclass(frozen=True)
class Option:
    name: str                       # netstage's keyword, the parameter's name
    kind: str                       # "enum", "bool", "int" or "double"
    description: str
    default: object = None          # None: left out (netstage's default, or no target)
    minimum: Optional[float] = None
    maximum: Optional[float] = None
    above_minimum: bool = False     # the minimum itself is refused ("more than 0")
    values: Tuple[str, ...] = ()    # an enum's values, as netstage takes them
    advanced: bool = False

    @property
    def flag(self) -> str:
        return "--" + self.name.replace("_", "-")


def _stop(name: str, what: str) -> Option:
    return Option(name, "int", f"Stop looping a sub-network once this % of its {what} are on a "
                  f"loop", minimum=0, maximum=100)


LOOPING = (
    Option("looping", "enum", "Looping method (greedy: Bouclage; optimal: the cheapest loops that "
           "reach every target, CBC)", "greedy", values=("greedy", "optimal")),
    Option("protect", "enum", "What the loops protect the targets against (links: any one link "
           "cut; points: also the loss of any one point)", "links", values=("links", "points")),
    Option("time_limit", "double", "Time limit of the looping's solver step, in seconds (default "
           "60 for the optimal looping, 3 for the bound of a greedy one)", None, 0, 86400,
           above_minimum=True),
    _stop("stop_points", "points"),
    _stop("stop_hubs", "hubs"),
    _stop("stop_large", "large points"),
    Option("stop_taille", "int", "Stop looping a sub-network once this % of its taille is on a "
           "loop", minimum=0, maximum=100),
    Option("score", "enum", "Rank candidate links by the points they bring onto a loop, or by "
           "their taille", "taille", values=("points", "taille"), advanced=True),
    Option("per_cost", "bool", "Divide that score by the link's cost", True, advanced=True),
    Option("hubs_on_one_loop", "bool", "The hubs start on one common loop (greedy looping only)",
           False, advanced=True),
    Option("large_size", "int", "Taille from which a point is large", 10000, 0, 2**31 - 1,
           advanced=True),
)

CANDIDATES = (
    Option("neighbours", "int", "Candidates: each point's K nearest points, besides the Delaunay "
           "edges", 6, 0, 64),
    Option("max_km", "double", "Candidates: none longer than this many km (empty: no limit)",
           None, 0, None, above_minimum=True),
    Option("cost_fixed", "double", "Candidates: fixed cost of a link", 0.0, 0, BIG),
    Option("cost_per_km", "double", "Candidates: cost per km of a link", 1.0, 0, BIG),
)

GIS = (
    Option("snap_m", "double", "Snap a link line's end to the nearest point within this many "
           "metres", 50.0, 0, None, advanced=True),
    Option("max_features", "int", "Refuse a layer of more features than this", 10_000_000, 1,
           2**31 - 1, advanced=True),
)


def allowed(o: Option) -> str:
    """What an option allows, in netplan's words."""
    if o.kind == "enum":
        return " or ".join(o.values)
    if o.kind == "bool":
        return "true or false"
    if o.maximum is None:
        return f"more than {o.minimum:g}" if o.above_minimum else f"{o.minimum:g} or more"
    if o.above_minimum:
        return f"more than {o.minimum:g} and at most {o.maximum:,.0f}"
    return f"from {o.minimum:g} to {o.maximum:,.0f}"
