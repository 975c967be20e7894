"""design(): netplan's design core for Python, and the Design it returns."""

from __future__ import annotations

import html
import os
import re
import tempfile
import threading
import warnings
from pathlib import Path
from typing import Any, Optional

import numpy as np

from ._call import DIRECT_ROWS, Stopped, run_call
from ._extension import core
from ._host import host_tables
from ._request import design_request, gis_options, output_request, tiles_option
from ._types import Links, Routes
from .summary import Record, Summary

__all__ = ["design", "candidates", "Design", "Summary", "InputWarning", "UnknownPointWarning",
           "SelfLinkWarning"]


class InputWarning(UserWarning):
    """A design's input held something left out or ignored; the message names its place."""


class UnknownPointWarning(InputWarning):
    """Links or demands with an end that is no point were left out of a design."""


class SelfLinkWarning(InputWarning):
    """Links from a point to itself were left out of a design: no design can use them."""


def _warning_class(text: str) -> type[InputWarning]:
    if "joining a point to itself" in text:
        return SelfLinkWarning
    if "naming a point that is not in the points" in text:
        return UnknownPointWarning
    return InputWarning


# A host's tables have no source name: their places are the tables' own ("links: ...").
_UNNAMED = re.compile(r"^ \((points|links|demands)\): ")


def _run(call: Any, *args: Any, stop: Optional[threading.Event] = None) -> Any:
    """A call of the core, run in a worker while the caller waits for it (Ctrl-C, or ``stop``
    set, stops it at the core's next check and raises at once: KeyboardInterrupt, or
    ``netstage.Interrupted``); its warnings become Python warnings, in order, once it ends."""
    ext = core()
    run = ext.Run()
    try:
        return run_call(call, *args, run, rows=DIRECT_ROWS, interrupt=run.interrupt, stop=stop)
    except Stopped:
        raise ext.Interrupted("interrupted") from None
    finally:
        if not run.interrupted:
            for text in run.warnings():
                text = _UNNAMED.sub(r"\1: ", text)
                warnings.warn(text, _warning_class(text), stacklevel=3)


def _request(points: Any, links: Any, demands: Any, options: dict[str, Any]) -> dict[str, Any]:
    gis = gis_options(options.pop("candidates", False), options.pop("neighbours", 6),
                      options.pop("max_km", None), options.pop("cost_fixed", 0.0),
                      options.pop("cost_per_km", 1.0), options.pop("snap_m", 50.0),
                      options.pop("max_features", 10_000_000))
    if isinstance(points, (str, os.PathLike)):
        if links is not None or demands is not None:
            raise TypeError("design(path): the links and demands come from the input; pass "
                            "either a path or the tables")
        name, tables = os.fspath(points), None
    else:
        if links is None and not gis["candidates"]:
            raise ValueError("links: none given; pass the links, or candidates=True to make them "
                             "from the points' coordinates")
        name, tables = "", host_tables(points, links, demands)
    return design_request(name, tables, options.pop("params", None),
                          {k: options.pop(k) for k in list(options)
                           if k not in ("looping", "time_limit", "protect")},
                          options.pop("looping", "greedy"), options.pop("time_limit", None), gis,
                          options.pop("protect", "links"))


def design(points: Any, links: Any = None, demands: Any = None, *, looping: str = "greedy",
           protect: str = "links", time_limit: Optional[float] = None, candidates: bool = False, neighbours: int = 6,
           max_km: Optional[float] = None, cost_fixed: float = 0.0, cost_per_km: float = 1.0,
           snap_m: float = 50.0, max_features: int = 10_000_000, crs: str = "EPSG:4326",
           tiles: Optional[str] = None, tiles_subdomains: Any = None,
           params: Any = None, interrupt: Optional[threading.Event] = None,
           **looping_options: Any) -> "Design":
    """Design a network as ``netplan design`` does: spanning tree, looping, routing of the
    demands, and every measure of the result.

    points   a path (a folder of points.csv, links.csv and demands.csv, a GeoPackage, or a folder
             of GIS files; links and demands then come from it), or the points: rows of (id, sup,
             taille), or columns by name (a mapping, a structured array, a pandas DataFrame with
             optional lon, lat and name columns), or a GeoPandas GeoDataFrame of Point geometries
             (lon and lat in WGS 84 after to_crs; a frame without a CRS is taken as WGS 84).
    links    rows of (id1, id2, cost[, built]) or those columns by name; a GeoDataFrame's
             LineString geometries are the links' lines as drawn (lengths follow them). ``built``
             is 1 (True) for a link already built, 0 for a candidate; without it every link is a
             candidate. None with ``candidates=True``: the candidates are made from the points.
    demands  rows of (origin, destination) or those columns; None for none.

    looping      "greedy" (Bouclage) or "optimal" (the cheapest loops that reach every target,
                 solved with CBC); ``time_limit`` the seconds its solver step may take (default
                 60 for the optimal looping, 3 for the bound of a greedy one).
    protect      "links" (the loops hold the targets against any one link cut) or "points"
                 (against the loss of any one point too), as netplan's --protect.
    candidates   make the candidate links from the points' coordinates: Delaunay edges and each
                 point's ``neighbours`` nearest (0 to 64), none longer than ``max_km``, each
                 costing ``cost_fixed + cost_per_km * km``; the input's built links stay.
    snap_m       a link line's end snaps to the nearest point within this many metres (GIS input).
    max_features a GIS layer of more features than this is refused as it is read.
    crs, tiles   design.gpkg's coordinate system ("EPSG:4326", "input" or "EPSG:n") and
                 design.html's background tiles (a URL template with {z}, {x}, {y} and {s} for
                 one of ``tiles_subdomains``): the defaults of ``Design.write``, the frames and
                 the page.
    The looping options are those of ``looping_table`` (``score``, ``per_cost``,
    ``hubs_on_one_loop``, ``stop_points``, ``stop_hubs``, ``stop_large``, ``stop_taille``,
    ``large_size``), or ``params``, the raw 13-integer table, taken as it is.

    The tables follow netplan's input rules, applied by the same code: a value that breaks one
    raises ValueError (``netstage.InputError``) naming the table, the row (from 1; its index
    follows) and the column, and saying what is allowed; a float is no whole number, even 2.0, as
    netplan refuses the field '2.0'. Before that, a value that is no number raises TypeError, and
    True and False outside ``built``, or an integer beyond 64 bits, ValueError. Rows left out (an
    end that is no point, a link from a point to itself) are counted in the summary and warned
    about (``UnknownPointWarning``, ``SelfLinkWarning``, both ``InputWarning``).

    Ctrl-C interrupts at once: the design runs in a worker that stops at its next check. So does
    setting ``interrupt`` (a threading.Event, from any thread: a host's Cancel), which raises
    ``netstage.Interrupted``.
    """
    options = dict(looping_options, looping=looping, protect=protect, time_limit=time_limit,
                   candidates=candidates,
                   neighbours=neighbours, max_km=max_km, cost_fixed=cost_fixed,
                   cost_per_km=cost_per_km, snap_m=snap_m, max_features=max_features,
                   params=params)
    request = _request(points, links, demands, options)
    output = output_request(".", False, None, tiles_option(tiles, tiles_subdomains), crs)
    core().check_output(output)  # refused now rather than at the first write
    measured = _run(core().design, request, stop=interrupt)
    return Design(measured, output)


def candidates(points: Any, links: Any = None, *, neighbours: int = 6,
               max_km: Optional[float] = None, cost_fixed: float = 0.0, cost_per_km: float = 1.0,
               snap_m: float = 50.0, max_features: int = 10_000_000,
               interrupt: Optional[threading.Event] = None) -> Any:
    """The links ``netplan candidates`` writes, as a pandas DataFrame of links.csv's columns: the
    built links of ``links``, then the candidates made from the points' coordinates (options as
    for ``design``, ``interrupt`` too). ``points`` may be a path, as for ``design``."""
    import io

    import pandas as pd

    request = _request(points, links, None, dict(
        candidates=True, neighbours=neighbours, max_km=max_km, cost_fixed=cost_fixed,
        cost_per_km=cost_per_km, snap_m=snap_m, max_features=max_features))
    text = _run(core().candidates_csv, request, stop=interrupt)
    return pd.read_csv(io.StringIO(text), float_precision="round_trip")  # each cost as written


class Design:
    """A measured design: what ``netplan design`` writes, held in memory.

    ``labels``, ``tree``, ``loops``, ``routes``: the stages' rows (numpy); ``summary``: netplan's
    summary.json; ``looping``: the looping method's report (its cost, lower bound and gap);
    ``coverage_curve`` and ``demand_report``: pandas DataFrames; ``frames``: design.gpkg's layers
    as GeoDataFrames, by layer name; ``write(out_dir)`` writes the output files; in Jupyter the
    design shows its page (design.html) inline."""

    def __init__(self, measured: Any, output: dict[str, Any]):
        self._measured = measured
        self._output = output
        rows = measured.rows()
        self.labels: np.ndarray = rows["labels"]
        self.tree = Links(*(rows["tree"][c] for c in ("id1", "id2", "cost")))
        self.loops = Links(*(rows["loops"][c] for c in ("id1", "id2", "cost")))
        self.routes = Routes(*(rows["routes"][c] for c in ("point", "predecessor", "cost")))
        self.summary = Summary.from_json(measured.summary_json())
        self._files: dict[str, Any] = {}

    def __repr__(self) -> str:
        s = self.summary
        return (f"<netstage.Design: {s.input.points} points, {s.network.tree} tree links, "
                f"{s.network.loops} loop links, cost to build {s.costs.to_build}>")

    @property
    def looping(self) -> Record:
        """The looping's report: method, cost, lower_bound, gap_percent, proven, limit_hit ..."""
        return self.summary.looping

    @property
    def coverage_curve(self) -> Any:
        """The share of points and taille on a loop as the loops' cost grows (pandas)."""
        import pandas as pd

        return pd.DataFrame(self.summary.to_dict().get("coverage_curve", []))

    def write(self, out_dir: Any, overwrite: bool = False, files: Any = None, *,
              tiles: Any = ..., tiles_subdomains: Any = None, crs: Any = None,
              interrupt: Optional[threading.Event] = None) -> list[str]:
        """Write the output files (every one, or those named in ``files``, such as
        ``["tree.csv", "design.gpkg"]``) into ``out_dir``, as netplan does: whole at the end,
        replacing an existing folder only when it holds nothing but unchanged files of an
        earlier run (or with ``overwrite``). ``tiles`` and ``crs`` default to design()'s.
        Returns the names written; raises ``netstage.OutputError`` (an OSError), the folder as
        it was, or ``netstage.Interrupted`` when ``interrupt`` is set (nothing is written)."""
        tiles = self._output["tiles"] if tiles is ... else tiles_option(tiles, tiles_subdomains)
        request = output_request(out_dir, overwrite, files, tiles,
                                 self._output["crs"] if crs is None else crs)
        return list(_run(core().write_outputs, self._measured, request, stop=interrupt))

    def _written(self, name: str) -> Path:
        """An output file written once into a folder of this Design's own (removed with it)."""
        if name not in self._files:
            folder = tempfile.TemporaryDirectory(prefix="netstage-")
            self.write(Path(folder.name) / "out", files=[name])
            self._files[name] = folder
        return Path(self._files[name].name) / "out" / name

    @property
    def demand_report(self) -> Any:
        """demand_report.csv: each demand, whether it was routed, its distance and links."""
        import pandas as pd

        return pd.read_csv(self._written("demand_report.csv"))

    @property
    def frames(self) -> dict[str, Any]:
        """design.gpkg's layers (points, built, tree, loops, routes ...) as GeoDataFrames, by
        layer name, in design()'s ``crs``."""
        import fiona
        import geopandas as gpd

        path = self._written("design.gpkg")
        return {layer: gpd.read_file(path, layer=layer) for layer in fiona.listlayers(path)
                if layer != "layer_styles"}

    def page_html(self, tiles: Any = ..., tiles_subdomains: Any = None) -> str:
        """design.html's text: the interactive map, whole (Leaflet inlined)."""
        tiles = self._output["tiles"] if tiles is ... else tiles_option(tiles, tiles_subdomains)
        return self._measured.page_html(tiles)

    def _repr_html_(self) -> str:
        page = html.escape(self.page_html(), quote=True)
        return (f'<iframe srcdoc="{page}" style="width: 100%; height: 600px; border: 0" '
                f'sandbox="allow-scripts" title="netstage design"></iframe>')
