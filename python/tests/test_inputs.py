"""What the binding accepts as input, and the clear errors for what it does not."""

import math
import re
from pathlib import Path

import numpy as np
import pytest

import netstage

TRIANGLE = dict(ids=[1, 2, 3], id1=[1, 2, 1], id2=[2, 3, 3], cost=[5.0, 1.0, 2.0])
TREE = [(2, 3, 1.0), (1, 3, 2.0)]


@pytest.mark.parametrize("form", [
    lambda v: v,
    tuple,
    lambda v: np.asarray(v, dtype=np.int64 if isinstance(v[0], int) else np.float32),
    lambda v: np.asarray(v).astype(np.asarray(v).dtype.newbyteorder(">")),
    lambda v: np.repeat(np.asarray(v), 2)[::2],  # strided view
    lambda v: np.asarray(v, dtype=np.float64),  # whole floats for the identifiers
    lambda v: np.asarray(v, dtype=object),
], ids=["list", "tuple", "int64/float32", "big-endian", "strided", "float64", "object"])
def test_every_numeric_form_gives_the_same_rows(form):
    args = {k: form(v) for k, v in TRIANGLE.items()}
    assert netstage.kruskal(**args).as_rows() == TREE


def test_arrays_of_the_caller_are_left_alone():
    args = {k: np.array(v) for k, v in TRIANGLE.items()}
    before = {k: v.copy() for k, v in args.items()}
    netstage.kruskal(**args, labels=np.array([1, 2, 3], dtype=np.int32))
    netstage.pre_kruskal(args["ids"], args["id1"], args["id2"])
    for k in args:
        assert np.array_equal(args[k], before[k])


def test_pre_kruskal_takes_read_only_identifiers(tmp_path):
    # The library writes the identifiers back; a read-only mapping would make that a crash.
    path = tmp_path / "ids.bin"
    np.array([4, 9, 2, 6], dtype=np.int32).tofile(path)
    ids = np.memmap(path, dtype=np.int32, mode="r")
    assert netstage.pre_kruskal(ids, [4, 2], [2, 9]).tolist() == [9, 9, 9, 6]


def kruskal_with(**changes):
    return lambda: netstage.kruskal(**{**TRIANGLE, **changes})


def dijkstra_with(**changes):
    args = dict(ids=[1, 2], id1=[1], id2=[2], cost=[1.0], origins=[1], destinations=[2])
    return lambda: netstage.dijkstra(**{**args, **changes})


def bouclage_with(**changes):
    args = dict(ids=[1, 2, 3], sup=[0, 0, 0], taille=[1, 1, 1], current_id1=[1, 2],
                current_id2=[2, 3], current_cost=[1.0, 1.0], available_id1=[1],
                available_id2=[3], available_cost=[1.0])
    return lambda: netstage.bouclage(**{**args, **changes})


@pytest.mark.parametrize("call, error, message", [
    (kruskal_with(ids=[1, 2, 2**31]), ValueError, "ids[2] = 2147483648 does not fit"),
    (kruskal_with(id1=np.array([1, -2**31 - 1, 1], dtype=np.int64)), ValueError,
     "id1[1] = -2147483649 does not fit"),
    (kruskal_with(id2=np.array([2**63, 3, 3], dtype=np.uint64)), ValueError, "id2[0]"),
    (kruskal_with(id2=[2, 3, 2**70]), ValueError, "id2[2] = 1180591620717411303424"),
    (kruskal_with(ids=[1.0, 2.5, 3.0]), ValueError, "ids[1] = 2.5 is not a whole number"),
    (kruskal_with(ids=[1.0, math.nan, 3.0]), ValueError, "ids[1] = nan is not a whole number"),
    (kruskal_with(id1=[1e10, 2, 1]), ValueError, "id1[0] = 10000000000.0 does not fit"),
    (kruskal_with(labels=[1, 2]), ValueError, "ids, labels must have the same length"),
    (kruskal_with(cost=[1.0, 2.0]), ValueError, "id1, id2, cost must have the same length"),
    (kruskal_with(ids=[[1, 2, 3]]), ValueError, "ids: expected a one-dimensional sequence"),
    (kruskal_with(ids="123"), TypeError, "ids: expected a sequence of numbers, got str"),
    (kruskal_with(ids=None), TypeError, "ids: expected a sequence of numbers, got NoneType"),
    (kruskal_with(ids=3), TypeError, "ids: expected a sequence of numbers, got int"),
    (kruskal_with(ids=["a", "b", "c"]), TypeError, "ids: expected integers"),
    (kruskal_with(id1=[1, None, 1]), TypeError, "id1[1]: expected an integer, got NoneType"),
    (kruskal_with(id1=[[1], 2, 1]), TypeError, "id1: expected a flat sequence"),
    (kruskal_with(cost=["5", 1.0, 2.0]), TypeError, "cost: expected real numbers"),
    (kruskal_with(cost=[5.0, None, 2.0]), TypeError, "cost[1]: expected a real number, got None"),
    (kruskal_with(cost=np.array([1j, 1, 2])), TypeError, "cost: expected real numbers"),
    (dijkstra_with(origins=[2**31]), ValueError, "origins[0] = 2147483648"),
    (dijkstra_with(destinations=[]), ValueError, "origins, destinations must have the same"),
    (bouclage_with(taille=[1, 2**40, 1]), ValueError, "taille[1] = 1099511627776"),
    (bouclage_with(available_cost=[1.0, 2.0]), ValueError, "available_id1, available_id2"),
])
def test_rejected_arguments(call, error, message):
    with pytest.raises(error, match=re.escape(message)):
        call()


@pytest.mark.parametrize("options, error, message", [
    (dict(score="cost"), ValueError, "score = 'cost': expected 'points' or 'taille'"),
    (dict(score=1), TypeError, "score: expected 'points' or 'taille'"),
    (dict(per_cost=1), TypeError, "per_cost: expected True or False"),
    (dict(hubs_on_one_loop="yes"), TypeError, "hubs_on_one_loop: expected True or False"),
    (dict(stop_points=101), ValueError, "stop_points = 101 is out of range (0 to 100)"),
    (dict(stop_hubs=-1), ValueError, "stop_hubs = -1 is out of range"),
    (dict(stop_large=50.0), TypeError, "stop_large: expected an integer, got float"),
    (dict(stop_taille=True), TypeError, "stop_taille: expected an integer, got bool"),
    (dict(large_size=2**31), ValueError, "large_size = 2147483648 is out of range"),
    (dict(params=[0] * 12), ValueError, "params: expected 13 entries, got 12"),
    (dict(params=[0] * 12 + [2**31]), ValueError, "params[12] = 2147483648 does not fit"),
    (dict(params=[0] * 13, score="points"), ValueError,
     "params cannot be combined with the named looping options (score)"),
    (dict(stop_point=50), TypeError, "unexpected keyword argument(s) stop_point"),
])
def test_rejected_looping_options(options, error, message):
    with pytest.raises(error, match=re.escape(message)):
        bouclage_with(**options)()


E = netstage.LoopingEntry


@pytest.mark.parametrize("options, entries", [
    ({}, {E.NETSTAGE2_LARGE_SIZE: 10000, E.NETSTAGE2_PER_WEIGHT: 1}),
    (dict(score="points"), {E.NETSTAGE2_LARGE_SIZE: 10000, E.NETSTAGE2_SCORE_POINTS: 1,
                            E.NETSTAGE2_PER_WEIGHT: 1}),
    (dict(per_cost=False, large_size=-5), {E.NETSTAGE2_LARGE_SIZE: -5}),
    (dict(hubs_on_one_loop=np.bool_(True)), {E.NETSTAGE2_LARGE_SIZE: 10000,
                                             E.NETSTAGE2_SUP_ON_ONE_LOOP: 1,
                                             E.NETSTAGE2_PER_WEIGHT: 1}),
    (dict(stop_points=0, stop_hubs=100, stop_large=np.int64(7), stop_taille=42),
     {E.NETSTAGE2_STOP_POINTS: 1, E.NETSTAGE2_STOP_SUP: 1, E.NETSTAGE2_STOP_LARGE: 1,
      E.NETSTAGE2_STOP_POINTS_PCT: 0, E.NETSTAGE2_STOP_SUP_PCT: 100,
      E.NETSTAGE2_STOP_LARGE_PCT: 7, E.NETSTAGE2_LARGE_SIZE: 10000, E.NETSTAGE2_PER_WEIGHT: 1,
      E.NETSTAGE2_STOP_TAILLE: 1, E.NETSTAGE2_STOP_TAILLE_PCT: 42}),
])
def test_looping_table(options, entries):
    expected = [entries.get(e, 0) for e in E]
    assert netstage.looping_table(**options).tolist() == expected


def test_the_table_entries_are_named_as_the_header_names_them():
    header = (Path(__file__).resolve().parents[2] / "include" / "netstage" / "netstage2.h")
    named = dict(re.findall(r"^\s*(NETSTAGE2_\w+) = (\d+),?", header.read_text(), re.M))
    assert named.pop("NETSTAGE2_PARAM_COUNT") == str(len(E))
    assert named == {e.name: str(e.value) for e in E}
