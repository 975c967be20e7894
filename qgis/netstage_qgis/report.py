"""summary.json as the HTML report of Processing's results: a heading with the main figures,
then each section of the summary as a table (the coverage curve, up to 1,001 rows, is left to
summary.json)."""

import html
import json

SKIP = ("coverage_curve",)


def _cell(value) -> str:
    if isinstance(value, dict):
        return _table(value)
    if isinstance(value, list):
        if value and all(isinstance(v, dict) for v in value):
            keys = list(dict.fromkeys(k for v in value for k in v))
            head = "".join(f"<th>{html.escape(str(k))}</th>" for k in keys)
            rows = "".join("<tr>" + "".join(f"<td>{_cell(v.get(k))}</td>" for k in keys) + "</tr>"
                           for v in value)
            return f"<table><tr>{head}</tr>{rows}</table>"
        return html.escape(", ".join(json.dumps(v) for v in value))
    if value is None:
        return "&ndash;"
    if isinstance(value, float):
        return f"{value:,.6g}" if abs(value) < 1e15 else html.escape(repr(value))
    return html.escape(str(value))


def _table(d: dict) -> str:
    rows = "".join(f"<tr><th>{html.escape(str(k))}</th><td>{_cell(v)}</td></tr>"
                   for k, v in d.items())
    return f"<table>{rows}</table>"


def headline(s: dict) -> str:
    """One line of the figures a planner reads first."""
    inp, costs, on_loop = s.get("input", {}), s.get("costs", {}), s.get("on_loop", {})
    pts = on_loop.get("points", {})
    share = pts.get("share") if isinstance(pts, dict) else None
    parts = [f"{inp.get('points', '?')} points"]
    if "to_build" in costs:
        parts.append(f"cost to build {costs['to_build']:,.6g}")
    if share is not None:
        parts.append(f"{100 * share:.1f}% of the points on a loop")
    return ", ".join(parts)


def summary_html(summary: dict, title: str) -> str:
    sections = "".join(f"<h2>{html.escape(k)}</h2>{_cell(v)}" for k, v in summary.items()
                       if k not in SKIP)
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'><title>{html.escape(title)}"
            f"</title><style>body{{font-family:sans-serif}}table{{border-collapse:collapse}}"
            f"th,td{{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}}"
            f"</style></head><body><h1>{html.escape(title)}</h1>"
            f"<p>{html.escape(headline(summary))}</p>{sections}</body></html>")
