"""The design chain: its wiring of the four stages, its input tables and its errors."""

import os
import re
import subprocess
from pathlib import Path

import numpy as np
import pytest

import netstage
from netstage._types import Links

ROOT = Path(__file__).resolve().parents[2]
NETWORK = ROOT / "examples" / "network.txt"


def read_network(path):
    points, links, demands, params = [], [], [], None
    for line in path.read_text().splitlines():
        f = line.split()
        if not f or f[0].startswith("#"):
            continue
        if f[0] == "point":
            points.append(tuple(int(x) for x in f[1:]))
        elif f[0] == "link":
            links.append((int(f[1]), int(f[2]), float(f[3])))
        elif f[0] == "demand":
            demands.append((int(f[1]), int(f[2])))
        elif f[0] == "param":
            params = [int(x) for x in f[1:]]
    return points, links, demands, params


def demo_sections(text):
    """The rows of each section that netstage_demo prints, as text."""
    sections = []
    for line in text.splitlines():
        if not line.startswith(" "):
            sections.append([])
        else:
            sections[-1].append(line.split())
    return sections


def as_text(rows):
    return [[str(a), "-", str(b), f"{w:g}"] for a, b, w in rows]


def test_bundled_network_matches_the_demonstration_host():
    demo = Path(os.environ.get("NETSTAGE_DEMO", ROOT / "build" / "examples" / "netstage_demo"))
    if not demo.is_file():
        pytest.skip(f"{demo} is not built")
    points, links, demands, params = read_network(NETWORK)
    d = netstage.design(points, links, demands, params=params)
    out = subprocess.run([str(demo), str(NETWORK)], capture_output=True, text=True, check=True)
    tree, loops, routes = demo_sections(out.stdout)
    assert as_text(d.tree.as_rows()) == tree
    assert as_text(d.loops.as_rows()) == loops
    assert as_text(d.routes.as_rows()) == routes
    assert first_summary(d.summary) == dict(points=12, built_links=0, candidate_links=17,
                                            tree_links=11, tree_cost=31.5, loop_links=3,
                                            loop_cost=19.5, route_rows=10)


def first_summary(s):
    """The fields of the first summaries, which Summary still answers to."""
    names = ("points", "built_links", "candidate_links", "tree_links", "tree_cost", "loop_links",
             "loop_cost", "route_rows")
    return {n: getattr(s, n) for n in names}


# Points 1..5; built 1-2-3; candidates (1,3) inside the built part, (4,5), (3,4), (5,1), (2,4).
POINTS = [(i, 0, 1) for i in range(1, 6)]
LINKS = [(1, 2, 1.0, 1), (1, 3, 0.5, 0), (4, 5, 1.0, 0), (2, 3, 1.0, 1), (3, 4, 2.0, 0),
         (5, 1, 3.0, 0), (2, 4, 2.5, 0)]
DEMANDS = [(1, 5), (4, 2)]


def test_stages_are_chained_over_built_tree_and_loop_links():
    d = netstage.design(POINTS, LINKS, DEMANDS, score="points", per_cost=False)
    assert d.labels.tolist() == [3, 3, 3, 4, 5]
    # (1,3) lies inside the built part: the tree joins the three parts with (4,5) and (3,4).
    assert d.tree.as_rows() == [(4, 5, 1.0), (3, 4, 2.0)]
    # Built and tree links make the chain 1-2-3-4-5; of the candidates left, (5,1) brings all
    # five points onto one loop, (1,3) and (2,4) three each.
    assert d.loops.as_rows() == [(5, 1, 3.0)]
    # 1 -> 5 over the loop link (3.0 against 5.0 round the chain); 4 -> 2 over 3 (3.0 against 5.0).
    assert d.routes.as_rows() == [(2, 3, 1.0), (3, 4, 2.0), (5, 1, 3.0)]
    assert first_summary(d.summary) == dict(points=5, built_links=2, candidate_links=5,
                                            tree_links=2, tree_cost=3.0, loop_links=1,
                                            loop_cost=3.0, route_rows=3)


@pytest.mark.parametrize("candidates, tree", [
    ([(1, 2, 1.0), (2, 3, 2.0)], [(1, 2, 1.0), (2, 3, 2.0)]),
    ([(1, 2, 1.0), (1, 2, 1.0), (2, 3, 2.0)], [(1, 2, 1.0), (2, 3, 2.0)]),
    ([(1, 2, -0.0), (1, 2, 0.0), (1, 3, 5.0)], [(1, 2, -0.0), (1, 3, 5.0)]),
    ([(1, 2, 0.0), (1, 2, -0.0), (1, 3, 5.0)], [(1, 2, 0.0), (1, 3, 5.0)]),
    ([(2, 1, 1.0), (1, 2, 1.0), (3, 3, 0.0)], [(2, 1, 1.0)]),
], ids=["distinct", "a repeat", "-0.0 then 0.0", "0.0 then -0.0", "the other orientation"])
def test_the_tree_takes_the_first_of_identical_candidates(candidates, tree):
    cand = Links(*(np.array(c) for c in zip(*candidates)))
    assert netstage.kruskal([1, 2, 3], *cand).as_rows() == tree
    # The design's tree is Kruskal's, and what it leaves is looped: one more link closes 1-2-3.
    d = netstage.design([(1, 0, 1), (2, 0, 1), (3, 0, 1)], candidates, [])
    assert d.tree.as_rows() == tree


def as_columns(rows, names):
    return {n: [r[k] for r in rows] for k, n in enumerate(names)}


@pytest.mark.parametrize("form", ["rows", "array", "columns", "structured"])
def test_table_forms_give_one_design(form):
    names = (("id", "sup", "taille"), ("id1", "id2", "cost", "built"), ("origin", "destination"))
    tables = (POINTS, LINKS, DEMANDS)
    if form == "array":
        tables = [np.array(t) for t in tables]
    elif form == "columns":
        tables = [as_columns(t, n) for t, n in zip(tables, names)]
    elif form == "structured":
        kinds = {"cost": "f8"}
        tables = [np.array(t, dtype=[(c, kinds.get(c, "i4")) for c in n])
                  for t, n in zip(tables, names)]
    got = netstage.design(*tables)
    want = netstage.design(POINTS, LINKS, DEMANDS)
    assert (got.tree.as_rows(), got.loops.as_rows(), got.routes.as_rows()) == \
        (want.tree.as_rows(), want.loops.as_rows(), want.routes.as_rows())


def test_links_without_a_built_column_are_all_candidates():
    three = [r[:3] for r in LINKS]
    d = netstage.design(POINTS, three, DEMANDS)
    assert d.summary.input.built_links == 0 and d.summary.input.candidate_links == len(LINKS)
    assert d.tree.as_rows() == netstage.kruskal(range(1, 6), *zip(*three)).as_rows()


@pytest.mark.parametrize("points, links, demands, options, error, message", [
    ([(1, 0)], LINKS, DEMANDS, {}, ValueError,
     "points row 1 (index 0), column taille: missing; the row has 2 fields"),
    (POINTS, {"id1": [1], "id2": [2]}, DEMANDS, {}, ValueError, "links: missing column(s) cost"),
    (POINTS, LINKS, [(1, 2.5)], {}, ValueError,
     "demands row 1 (index 0), column destination: 2.5 is not allowed"),
    ("points", LINKS, DEMANDS, {}, TypeError, "design(path): the links and demands come from"),
    (42, LINKS, DEMANDS, {}, TypeError, "points: expected rows"),
    ([(1, 0, 2**31)], LINKS, DEMANDS, {}, ValueError,
     "points row 1 (index 0), column taille: 2147483648 is not allowed"),
    (POINTS, {"id1": [1, 2], "id2": [2, 3], "cost": [1.0]}, DEMANDS, {}, ValueError,
     "links: the columns differ in length (id1 2, id2 2, cost 1)"),
    (POINTS, LINKS, DEMANDS, dict(params=[0] * 13, stop_points=5), ValueError,
     "params cannot be combined"),
    (POINTS, LINKS, DEMANDS, dict(stop=5), TypeError, "design() got unexpected keyword"),
])
def test_design_rejects(points, links, demands, options, error, message):
    with pytest.raises(error, match=re.escape(message)):
        netstage.design(points, links, demands, **options)
