"""design() applies the input rules that netplan applies, from the table of cases both share."""

import json
import re
import warnings
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import netstage
from support import without_times

CASES = json.loads((Path(__file__).resolve().parents[2] / "tests" / "input_rules" / "cases.json")
                   .read_text())
COLUMNS = {"points": ("id", "sup", "taille"), "links": ("id1", "id2", "cost", "built"),
           "demands": ("origin", "destination", "volume")}


def ours(cases):
    return [c for c in cases if "python" in c.get("readers", ["python"])]


def number(text, column):
    """A field's text as a host reading numbers would take it: costs as floats, the other
    columns as integers when they are whole in writing, floats otherwise."""
    if column in ("cost", "volume"):
        return float(text)
    try:
        return int(text)
    except ValueError:
        return float(text)


def tables(case=None):
    """The base network as rows of numbers, with the case's change made."""
    out = {}
    for name, (header, *rows) in CASES["base"].items():
        assert tuple(header) == COLUMNS[name]
        rows = [[number(v, c) for v, c in zip(r, header)] for r in rows]
        if case and case["file"] == name:
            if "rows" in case:
                rows = case["rows"]
            else:
                for change in case.get("also", []) + [case]:
                    column = change.get("column", case["column"])
                    rows[change["row"] - 1][header.index(column)] = number(change["value"], column)
        out[name] = [tuple(r) for r in rows]
    return out["points"], out["links"], out["demands"]


def test_the_base_network_designs_without_a_warning():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        d = netstage.design(*tables())
    assert d.summary.input.links_left_out == d.summary.input.demands_left_out == 0


def as_frames(points, links, demands):
    """The tables as pandas DataFrames, as a planner's tables are: a column of ints as int64, of
    floats as float64, any other (a float among ints) as objects, each value as given."""
    def series(values):
        kinds = {type(v) for v in values}
        dtype = {frozenset({int}): "int64", frozenset({float}): "float64"}.get(frozenset(kinds))
        return pd.Series(values, dtype=dtype or object)

    return tuple(pd.DataFrame({c: series([r[k] for r in rows]) for k, c in enumerate(COLUMNS[n])})
                 for n, rows in (("points", points), ("links", links), ("demands", demands)))


FORMS = {"rows": lambda t: t, "frames": lambda t: as_frames(*t)}


@pytest.mark.parametrize("form", FORMS)
@pytest.mark.parametrize("case", ours(CASES["refused"] + CASES["refused_several"]),
                         ids=lambda c: c["name"])
def test_refused(case, form):
    with pytest.raises(ValueError) as error:
        netstage.design(*FORMS[form](tables(case)))
    assert isinstance(error.value, netstage.InputError)
    message = str(error.value)
    assert message.startswith(case["file"])
    assert case["allowed"] in message
    if "row" in case:
        assert f"row {case['row']} " in message and f"column {case['column']}" in message


@pytest.mark.parametrize("case", CASES["refused_text"], ids=lambda c: c["name"])
def test_text_is_no_number(case):
    # A host's rows hold numbers: text where a number belongs is Python's to refuse, at its place.
    points, links, demands = tables()
    rows = {"points": points, "links": links, "demands": demands}[case["file"]]
    row = list(rows[case["row"] - 1])
    row[COLUMNS[case["file"]].index(case["column"])] = case["value"]
    rows[case["row"] - 1] = tuple(row)
    with pytest.raises(TypeError, match=re.escape(
            f"{case['file']} row {case['row']} (index {case['row'] - 1}), column "
            f"{case['column']}: expected a number, got str")):
        netstage.design(points, links, demands)


#: The warning of each reason a row is left out, and the words it starts with.
LEFT_OUT = {"unknown point": (netstage.UnknownPointWarning,
                              "naming a point that is not in the points"),
            "self-link": (netstage.SelfLinkWarning, "joining a point to itself")}


@pytest.mark.parametrize("case", ours(CASES["dropped"]), ids=lambda c: c["name"])
def test_dropped(case):
    changed = tables(case)
    warning, why = LEFT_OUT[case["reason"]]
    noun = case["file"][:-1]  # "link", "demand"
    with pytest.warns(warning, match=re.escape(f"{case['file']}: 1 {noun} left out, {why} (row "
                                               f"{case['row']})")):
        got = netstage.design(*changed)
    kept = list(changed)
    k = list(COLUMNS).index(case["file"])
    kept[k] = [r for i, r in enumerate(changed[k], 1) if i != case["row"]]
    want = netstage.design(*kept)
    assert getattr(got.summary.input, f"{case['file']}_left_out") == 1
    assert without_times(got.summary.to_dict()) | {"input": None} == \
        without_times(want.summary.to_dict()) | {"input": None}
    for stage in ("tree", "loops", "routes"):
        assert getattr(got, stage).as_rows() == getattr(want, stage).as_rows()


@pytest.mark.parametrize("points, links, demands, options, error, message", [
    ({"id": [False, True], "sup": [0, 0], "taille": [1, 1]}, [], [], {}, ValueError,
     "points row 1 (index 0), column id: id 'False' is True or False, no number here (allowed: "
     "a whole number from -2147483648 to 2147483647)"),
    ([(1, 0, 1)], [], [("a", 1)], {}, TypeError,
     "demands row 1 (index 0), column origin: expected a number, got str"),
    ([(1, 0, 1), (2, 0, 1)], [(1, 2, 1.0, 0)], [], dict(large_size=-5), ValueError,
     "large_size = -5 is not allowed; large_size must be a whole number, 0 or more"),
    ([(1, 0, 2.5)], [], [], {}, netstage.InputError, "points row 1 (index 0), column taille: "
     "taille '2.5' is not a whole number (allowed: a whole number, 0 or more, up to "
     "2147483647)"),
    ([(1, 0, 1), (2**70, 0, 1)], [], [], {}, ValueError, "points row 2 (index 1), column id: id "
     "'1180591620717411303424' is out of range (allowed: a whole number from -2147483648 to "
     "2147483647)"),
    ([(1, 0, 1)], [(1, 1, None)], [], {}, TypeError,
     "links row 1 (index 0), column cost: expected a number, got NoneType"),
    # True among the ints of a row, or a numpy bool among a column's ints, is no 1.
    ([(2, 0, 1), (True, 0, 1)], [], [], {}, ValueError, "points row 2 (index 1), column id: id "
     "'True' is True or False, no number here"),
    ({"id": [1, np.True_], "sup": [0, 0], "taille": [1, 1]}, [], [], {}, ValueError,
     "points row 2 (index 1), column id: id 'True' is True or False"),
    ([(1, 0, 1), (2, 0, 1)], [(1, 2, 1.0, 0)], [(np.False_, 2)], {}, ValueError,
     "demands row 1 (index 0), column origin: origin 'False' is True or False"),
    ([(1, 0, 1), (2, np.bool_(True), 1)], [], [], {}, ValueError,
     "points row 2 (index 1), column sup: sup 'True' is True or False"),
    ({"id": [1, 2], "sup": [0, 0], "taille": np.array([True, False])}, [], [], {}, ValueError,
     "points row 1 (index 0), column taille: taille 'True' is True or False"),
    ([(1, 0, 1), (2, 0, 1)], [(1, 2, True, 0)], [], {}, ValueError,
     "links row 1 (index 0), column cost: cost 'True' is True or False"),
    # A float is no identifier, even whole, in a row of ints or in a column of its own.
    ([(1, 0, 1), (2.0, 0, 1)], [], [], {}, netstage.InputError, "points row 2 (index 1), column "
     "id: id '2.0' is a float, not an integer (allowed: a whole number from -2147483648 to "
     "2147483647)"),
    ({"id": np.array([1.0, 2.0]), "sup": [0, 0], "taille": [1, 1]}, [], [], {},
     netstage.InputError, "points row 1 (index 0), column id: id '1.0' is a float"),
    ([(1, 0, 1), (2, 0, 1)], [], [(1, np.float32(2))], {}, netstage.InputError,
     "demands row 1 (index 0), column destination: destination '2.0' is a float"),
    # A DataFrame's own index names the row.
    (pd.DataFrame({"id": [1, 2], "sup": [0, 3], "taille": [1, 1]}, index=[10, 20]), [], [], {},
     netstage.InputError, "points row 2 (index 20), column sup: sup '3' is not 0 or 1"),
    # Rows of the wrong length: the row, its first missing column or first extra field.
    ([(1, 0, 1), (2, 0), (3, 0, 1)], [], [], {}, ValueError, "points row 2 (index 1), column "
     "taille: missing; the row has 2 fields, row 1 has 3; rows of points hold id, sup, taille"),
    ([(1, 0, 1), (2, 0, 1, 7)], [], [], {}, ValueError, "points row 2 (index 1), column 4: an "
     "extra field; the row has 4 fields, row 1 has 3; rows of points hold id, sup, taille"),
    ([(1, 0, 1), (2, 0, 1)], [(1, 2, 1.0), (2, 1, 1.0, 0)], [], {}, ValueError, "links row 2 "
     "(index 1), column 4: an extra field; the row has 4 fields, row 1 has 3; rows of links hold "
     "id1, id2, cost, built (built may be left out of every row)"),
    ([(1, 0, 1), (2, 0, 1)], [(1, 2, 1.0, 0), (2, 1, 1.0)], [], {}, ValueError,
     "links row 2 (index 1), column built: missing; the row has 3 fields, row 1 has 4"),
    ([(1, 0, 1), (2, 0, 1)], [(1, 2)], [], {}, ValueError,
     "links row 1 (index 0), column cost: missing; the row has 2 fields; rows of links hold"),
    ([(1, 0, 1), (2, 0, 1)], [], [(1, 2), (2, 1, 5)], {}, ValueError,
     "demands row 2 (index 1), column 3: an extra field"),
    ([(1, 0, 1), 2], [], [], {}, TypeError,
     "points row 2 (index 1): expected a row of id, sup, taille, got int"),
], ids=["bool identifier", "text identifier", "negative large size", "taille not whole",
        "beyond 64 bits", "no cost", "True in a row", "numpy True in a column",
        "numpy False as a demand end", "numpy True as sup", "bool array as taille", "True as cost",
        "whole float in a row", "float array of ids", "numpy float as a demand end",
        "a DataFrame's index", "short row", "long row", "a fourth field after rows of three",
        "built missing in one row", "row without cost", "long demand", "row that is no sequence"])
def test_refused_beyond_the_shared_table(points, links, demands, options, error, message):
    with pytest.raises(error, match=re.escape(message)):
        netstage.design(points, links, demands, **options)


def test_flags_and_float_arrays_of_rows():
    # built takes True and False as documented; a 2-D float array (one dtype for every column,
    # as np.loadtxt reads a file) gives its whole values as identifiers and names any other.
    points, links = [(1, 0, 1), (2, 0, 1), (3, 0, 1)], [(1, 2, 4.0, True), (2, 3, 3.0, np.False_)]
    assert netstage.design(points, links, []).summary.input.built_links == 1
    as_floats = netstage.design(np.array(points, dtype=float), np.array(links, dtype=float), [])
    assert without_times(as_floats.summary.to_dict()) == \
        without_times(netstage.design(points, links, []).summary.to_dict())
    with pytest.raises(netstage.InputError, match=re.escape(
            "links row 2 (index 1), column id2: id2 '3.5' is not a whole number")):
        netstage.design(points, np.array([(1, 2, 4.0, 1), (2, 3.5, 3.0, 0)]), [])


def test_the_entry_points_still_take_what_the_libraries_take():
    # A negative and a NaN cost, a repeated point and a link to no point: exact wrappers pass
    # them on as they are.
    tree = netstage.kruskal([1, 2, 3, 3], [1, 2, 1, 3], [2, 3, 3, 9],
                            [-4.0, float("nan"), 1.0, 0.0])
    assert tree.as_rows() == [(1, 2, -4.0), (1, 3, 1.0)]
