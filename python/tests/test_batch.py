"""On a seeded random batch, the binding returns the rows that the C entry points write, bit for
bit. The C functions are called here through ctypes with raw arrays: a generous room, run twice
with two different fillings, so that the rows written are those equal in both runs, whatever the
binding does to size its rooms and count its rows."""

import ctypes
from ctypes import c_int, c_void_p

import numpy as np
import pytest

import netstage

I_MIN, I_MAX = -2**31, 2**31 - 1
CASES = 250
COSTS = np.array([0.0, -0.0, 1.0, 1.0, 2.0, 2.5, -1.0, np.nan, np.inf, -np.inf, 1e300, 3.0])


def c_entry(name, entry):
    """The entry point from its own load of the library's file; its arguments are passed as
    c_void_p pointers and c_int counts."""
    return getattr(ctypes.CDLL(netstage.load_library(name)._name), entry)


def raw_call(fn, before, room, after):
    """Call ``fn(*before, r1, r2, rw, *after)`` twice with two fillings of a ``room``-row output;
    return the rows written and check that nothing past them was touched."""
    runs = []
    for fill in (-7, 13):
        r1 = np.full(room, fill, dtype=np.int32)
        r2 = np.full(room, fill, dtype=np.int32)
        rw = np.full(room, fill + 0.5, dtype=np.float64)
        fn(*before, p(r1), p(r2), p(rw), *after)
        runs.append((r1, r2, rw))
    (a1, a2, aw), (b1, b2, bw) = runs
    differ = (a1 != b1) | (a2 != b2) | (aw.view(np.int64) != bw.view(np.int64))
    n = int(np.argmax(differ)) if differ.any() else room
    assert differ[n:].all(), "rows written after an untouched row"
    return a1[:n], a2[:n], aw[:n]


def p(a):
    return c_void_p(a.ctypes.data)


def assert_same_rows(binding, raw):
    for got, want in zip(binding, raw):
        assert got.dtype == want.dtype
        assert got.tobytes() == want.tobytes()


def draw_points(rng, most):
    """Identifiers with repeats and the extreme int32 values."""
    n = int(rng.integers(0, most + 1))
    pool = np.concatenate([[0, -1, I_MIN, I_MAX, I_MAX - 1], rng.integers(-5, 40, 8)])
    return rng.choice(pool, n).astype(np.int32)


def draw_ends(rng, ids, m):
    """Link or demand ends: mostly points, sometimes an identifier that is not a point."""
    known = ids if ids.size else np.array([3], dtype=np.int32)
    ends = rng.choice(known, m).astype(np.int32)
    stray = rng.random(m) < 0.08
    ends[stray] = 1000
    return ends


def draw_links(rng, ids, most):
    m = int(rng.integers(0, most + 1))
    return draw_ends(rng, ids, m), draw_ends(rng, ids, m), rng.choice(COSTS, m)


@pytest.mark.parametrize("seed", range(4))
def test_netstage1(seed):
    rng = np.random.default_rng(seed)
    kruskal = c_entry("netstage1", "Kruskal")
    pre = c_entry("netstage1", "PreKruskal")
    for _ in range(CASES):
        ids = draw_points(rng, 12)
        a, b, w = draw_links(rng, ids, 25)
        n, m = ids.size, a.size

        som = ids.copy()
        labels = np.full(n, -9, dtype=np.int32)
        pre(p(som), p(labels), p(a), p(b), p(w), c_int(n), c_int(m))
        assert np.array_equal(som, ids)
        assert_same_rows([netstage.pre_kruskal(ids, a, b)], [labels])

        per = rng.choice([ids, labels, rng.integers(0, 3, n).astype(np.int32)])
        per = np.ascontiguousarray(per, dtype=np.int32)
        raw = raw_call(kruskal, (p(ids), p(per)), n + 8, (p(a), p(b), p(w), c_int(n), c_int(m)))
        assert raw[0].size <= max(n - 1, 0)
        assert_same_rows(netstage.kruskal(ids, a, b, w, labels=per), raw)


def draw_tree(rng, ids):
    """Current links that join the points as a random tree (each point to an earlier one), so
    that most sub-networks have something to loop."""
    if ids.size < 2:
        return draw_links(rng, ids, 2)
    order = rng.permutation(ids)
    parents = [order[int(rng.integers(0, i))] for i in range(1, order.size)]
    return (order[1:].astype(np.int32), np.array(parents, dtype=np.int32),
            rng.choice(COSTS, order.size - 1))


def draw_params(rng):
    if rng.random() < 0.3:
        return rng.choice([0, 1, 1, 2, 25, 50, 90, 100, 10000], 13).astype(np.int32)
    options = dict(score=str(rng.choice(["points", "taille"])), per_cost=bool(rng.random() < 0.5),
                   hubs_on_one_loop=bool(rng.random() < 0.3),
                   large_size=int(rng.choice([0, 10, 10000, I_MAX])))
    for stop in ("stop_points", "stop_hubs", "stop_large", "stop_taille"):
        if rng.random() < 0.15:
            options[stop] = int(rng.choice([0, 30, 60, 90, 100]))
    return netstage.looping_table(**options)


@pytest.mark.parametrize("seed", range(4))
def test_netstage2(seed):
    rng = np.random.default_rng(100 + seed)
    bouclage = c_entry("netstage2", "Bouclage")
    for _ in range(CASES):
        ids = draw_points(rng, 14)
        ids = np.unique(ids) if rng.random() < 0.7 else ids
        n = ids.size
        sup = rng.choice([0, 0, 1, 1, 2, -1], n).astype(np.int32)
        taille = rng.choice([0, 5, 10, 10000, I_MAX, -3], n).astype(np.int32)
        c1, c2, cw = draw_tree(rng, ids) if rng.random() < 0.8 else draw_links(rng, ids, 16)
        d1, d2, dw = draw_links(rng, ids, 16)
        params = draw_params(rng)
        nd = d1.size
        raw = raw_call(bouclage, (p(ids), p(sup), p(taille), p(c1), p(c2), p(cw), p(d1), p(d2),
                                  p(dw)), nd + 8, (p(params), c_int(n), c_int(c1.size), c_int(nd)))
        assert raw[0].size <= nd
        got = netstage.bouclage(ids, sup, taille, c1, c2, cw, d1, d2, dw, params=params)
        assert_same_rows(got, raw)


@pytest.mark.parametrize("seed", range(4))
def test_netstage3(seed):
    rng = np.random.default_rng(200 + seed)
    dijkstra = c_entry("netstage3", "Dijkstra")
    for _ in range(CASES):
        ids = draw_points(rng, 12)
        a, b, w = draw_links(rng, ids, 25)
        k = int(rng.integers(0, 6))
        o, d = draw_ends(rng, ids, k), draw_ends(rng, ids, k)
        n, m = ids.size, a.size
        raw = raw_call(dijkstra, (p(a), p(b), p(w), p(ids)), 2 * m + k * n + 8,
                       (p(o), p(d), c_int(n), c_int(m), c_int(k)))
        assert raw[0].size <= min(k * max(n - 1, 0), 2 * m)
        assert_same_rows(netstage.dijkstra(ids, a, b, w, o, d), raw)
