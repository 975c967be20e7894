"""Documented examples of the four entry points, through the binding."""

import math
from pathlib import Path

import pytest

import netstage

NAN = math.nan


def rows(links):
    return links.as_rows()


# Three points and three candidate links: (1,2) cost 5, (2,3) cost 1, (1,3) cost 2.
TRIANGLE = dict(ids=[1, 2, 3], id1=[1, 2, 1], id2=[2, 3, 3], cost=[5.0, 1.0, 2.0])


@pytest.mark.parametrize("case, kwargs, expected", [
    ("own labels", dict(TRIANGLE), [(2, 3, 1.0), (1, 3, 2.0)]),
    ("1 and 2 already joined", dict(TRIANGLE, labels=[7, 7, 3]), [(2, 3, 1.0)]),
    ("no candidate", dict(TRIANGLE, id1=[], id2=[], cost=[]), []),
    ("no candidate with known ends", dict(TRIANGLE, id1=[1, 8], id2=[9, 2], cost=[1.0, 1.0]), []),
    ("no points", dict(TRIANGLE, ids=[]), []),
    ("equal costs in input order",
     dict(TRIANGLE, id1=[1, 2, 1], id2=[2, 3, 3], cost=[1.0, 1.0, 1.0]),
     [(1, 2, 1.0), (2, 3, 1.0)]),
    ("self-link and repeat refused",
     dict(TRIANGLE, id1=[1, 1, 2, 2], id2=[1, 2, 1, 3], cost=[0.5, 1.0, 1.0, 3.0]),
     [(1, 2, 1.0), (2, 3, 3.0)]),
    ("NaN cost ignored", dict(TRIANGLE, cost=[NAN, 1.0, 2.0]), [(2, 3, 1.0), (1, 3, 2.0)]),
    ("NaN everywhere", dict(TRIANGLE, cost=[NAN, NAN, NAN]), []),
])
def test_kruskal(case, kwargs, expected):
    assert rows(netstage.kruskal(**kwargs)) == expected


def test_pre_kruskal_labels_feed_kruskal():
    assert netstage.pre_kruskal([4, 9, 2, 6], [4, 2], [2, 9]).tolist() == [9, 9, 9, 6]
    assert netstage.pre_kruskal([4, 9, 2, 6], [], []).tolist() == [4, 9, 2, 6]
    labels = netstage.pre_kruskal(TRIANGLE["ids"], TRIANGLE["id1"], TRIANGLE["id2"])
    assert rows(netstage.kruskal(**TRIANGLE, labels=labels)) == []


# A chain 1-2-3-4 (taille 10, 20, 30, 40) with available links (1,4), (1,3), (2,4).
CHAIN = dict(ids=[1, 2, 3, 4], sup=[0, 0, 0, 0], taille=[10, 20, 30, 40],
             current_id1=[1, 2, 3], current_id2=[2, 3, 4], current_cost=[1.0, 1.0, 1.0],
             available_id1=[1, 1, 2], available_id2=[4, 3, 4], available_cost=[5.0, 2.0, 3.0])
BY_POINTS = dict(score="points", per_cost=False)
# Two chains 1-2-3-4 and 5-6-7-8; the available links list (5,8) first.
TWO_CHAINS = dict(ids=list(range(1, 9)), sup=[0] * 8, taille=[1] * 8,
                  current_id1=[1, 2, 3, 5, 6, 7], current_id2=[2, 3, 4, 6, 7, 8],
                  current_cost=[1.0] * 6, available_id1=[5, 1], available_id2=[8, 4],
                  available_cost=[7.0, 5.0])
THREE = dict(ids=[1, 2, 3], sup=[0] * 3, taille=[1] * 3, current_id1=[1, 2], current_id2=[2, 3],
             current_cost=[1.0, 1.0], available_id1=[1], available_id2=[3], available_cost=[4.0])


@pytest.mark.parametrize("case, network, options, expected", [
    ("stop at 100%", CHAIN, dict(stop_points=100), [(1, 4, 5.0)]),
    ("stop at 50%", CHAIN, dict(stop_points=50), [(1, 4, 5.0)]),
    ("no stop scenario", CHAIN, {}, [(1, 4, 5.0)]),
    ("one point of four already secured: 25% reached", CHAIN, dict(stop_points=25), []),
    ("stop at 26%", CHAIN, dict(stop_points=26), [(1, 4, 5.0)]),
    ("stop at 0%", CHAIN, dict(stop_points=0), []),
    ("stop on hubs without hubs", CHAIN, dict(stop_hubs=100), []),
    ("hubs 1 and 4 on one loop", dict(CHAIN, sup=[1, 0, 0, 1]), dict(hubs_on_one_loop=True),
     [(1, 3, 2.0)]),
    ("hubs on one loop, half the points secured", dict(CHAIN, sup=[1, 0, 0, 1]),
     dict(hubs_on_one_loop=True, stop_points=50), []),
    ("two sub-networks, numbered from the available links", TWO_CHAINS, {},
     [(5, 8, 7.0), (1, 4, 5.0)]),
    ("three points", THREE, {}, [(1, 3, 4.0)]),
    ("two points", dict(THREE, ids=[1, 2, 9], current_id1=[1], current_id2=[2],
                        current_cost=[1.0], available_id1=[2], available_id2=[1]), {}, []),
    ("available link given twice", dict(THREE, available_id1=[1, 1], available_id2=[3, 3],
                                        available_cost=[4.0, 4.0]), {}, [(1, 3, 4.0)]),
])
def test_bouclage(case, network, options, expected):
    assert rows(netstage.bouclage(**network, **{**BY_POINTS, **options})) == expected


def test_bouclage_raw_table_equals_named_options():
    named = netstage.looping_table(score="points", per_cost=False, stop_points=26)
    assert named.tolist() == [1, 0, 0, 26, 0, 0, 10000, 1, 0, 0, 0, 0, 0]
    assert rows(netstage.bouclage(**CHAIN, params=named.tolist())) == [(1, 4, 5.0)]


# Links 1-2 (1), 2-3 (1), 1-3 (5), 3-4 (2).
SQUARE = dict(ids=[1, 2, 3, 4], id1=[1, 2, 1, 3], id2=[2, 3, 3, 4], cost=[1.0, 1.0, 5.0, 2.0])
PATH_1_4 = [(2, 1, 1.0), (3, 2, 1.0), (4, 3, 2.0)]


@pytest.mark.parametrize("case, network, demands, expected", [
    ("one pair", SQUARE, ([1], [4]), PATH_1_4),
    ("a second path inside the first", SQUARE, ([1, 1], [4, 3]), PATH_1_4),
    ("both directions", SQUARE, ([1, 4], [4, 1]),
     [(1, 2, 1.0), (2, 1, 1.0), (2, 3, 1.0), (3, 2, 1.0), (3, 4, 2.0), (4, 3, 2.0)]),
    ("adjacent", SQUARE, ([3], [4]), [(4, 3, 2.0)]),
    ("origin is the destination", SQUARE, ([2], [2]), []),
    ("another part", dict(SQUARE, ids=[1, 2, 3, 4, 5]), ([1], [5]), []),
    ("unknown point dropped", SQUARE, ([1, 9], [4, 1]), PATH_1_4),
    ("a point at 0.0 is reached", dict(SQUARE, cost=[0.0, 1.0, 5.0, 2.0]), ([1], [2]),
     [(2, 1, 0.0)]),
    ("no demand", SQUARE, ([], []), []),
    ("no link with known ends", dict(SQUARE, ids=[7, 8]), ([7], [8]), []),
    ("non-finite costs ignored", dict(SQUARE, cost=[NAN, 1.0, math.inf, 2.0]), ([1], [4]), []),
])
def test_dijkstra(case, network, demands, expected):
    assert netstage.dijkstra(**network, origins=demands[0],
                             destinations=demands[1]).as_rows() == expected


def test_the_readme_example_runs(capsys):
    readme = (Path(__file__).resolve().parents[2] / "README.md").read_text()
    section = readme.split("## From Python", 1)[1]
    code = section.split("```python\n", 1)[1].split("```", 1)[0]
    exec(compile(code, "README.md", "exec"), {})
    out = capsys.readouterr().out
    assert '"on_loop"' in out and "Links(" in out
