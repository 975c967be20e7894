"""The rows written are counted exactly, even when a real row holds what a naive sentinel would."""

import math

import numpy as np
import pytest

import netstage
from netstage._rows import Room, absent_id

I_MIN, I_MAX = -2**31, 2**31 - 1


@pytest.mark.parametrize("ids", [
    [],
    [0],
    [I_MIN],
    [I_MAX],
    [I_MIN, I_MAX],
    [I_MIN, I_MIN + 1, I_MIN + 2, I_MAX],
    [I_MAX, I_MIN, I_MAX - 1, I_MIN + 1, 5, I_MIN + 2],
])
def test_absent_id_is_an_int32_not_among_the_points(ids):
    a = np.array(ids, dtype=np.int32)
    s = absent_id(a)
    assert I_MIN <= s <= I_MAX and s not in ids


def test_rows_holding_zero_negative_or_nan_values_are_counted():
    extremes = [0, I_MIN, I_MAX]
    # Identifier 0 and costs -1.0 and 0.0 in the tree: the two rows are both returned.
    tree = netstage.kruskal(extremes, [0, I_MIN], [I_MIN, I_MAX], [-1.0, 0.0])
    assert tree.as_rows() == [(0, I_MIN, -1.0), (I_MIN, I_MAX, 0.0)]
    # An added link of cost NaN (scored last, but the only candidate) is a row like any other.
    loops = netstage.bouclage(extremes, [0, 0, 0], [1, 1, 1], [0, I_MIN], [I_MIN, I_MAX],
                              [1.0, 1.0], [0], [I_MAX], [math.nan])
    assert loops.id1.tolist() == [0] and math.isnan(loops.cost[0])
    routes = netstage.dijkstra(extremes, [0, I_MIN], [I_MIN, I_MAX], [-0.0, 0.0], [0], [I_MAX])
    assert routes.as_rows() == [(I_MIN, 0, -0.0), (I_MAX, I_MIN, 0.0)]


def test_a_row_written_past_an_untouched_one_is_an_error():
    room = Room(3, np.array([1, 2], dtype=np.int32))
    room.first[0] = room.first[2] = 1
    with pytest.raises(RuntimeError, match="past its first untouched row"):
        room.written()
