"""The summary of a design: netplan's summary.json, as the design core writes it.

``Summary`` reads the JSON text the core makes for the design (the same text netplan writes to
summary.json, by construction), field by field as attributes: ``summary.costs.tree``,
``summary.on_loop.points.share``, ``summary.looping.lower_bound``; ``to_dict()`` gives it whole, in
its shape and order. Times (``ms``) differ from run to run; leave them out when comparing.
"""

from __future__ import annotations

import json
from typing import Any

__all__ = ["Summary", "Record"]


class Record:
    """A JSON object read as attributes; nested objects are Records, lists of them tuples."""

    __slots__ = ("_fields",)

    def __init__(self, fields: dict[str, Any]):
        object.__setattr__(self, "_fields", fields)

    def __getattr__(self, name: str) -> Any:
        try:
            return _wrap(self._fields[name])
        except KeyError:
            raise AttributeError(f"{type(self).__name__} has no field {name!r}; its fields: "
                                 f"{', '.join(self._fields)}") from None

    def __getitem__(self, name: str) -> Any:
        return _wrap(self._fields[name])

    def __setattr__(self, name: str, value: Any) -> None:
        raise AttributeError(f"{type(self).__name__} is read-only")

    def __dir__(self) -> list[str]:
        return sorted(set(super().__dir__()) | set(self._fields))

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Record) and self._fields == other._fields

    def __hash__(self) -> int:
        return hash(json.dumps(self._fields, sort_keys=True))

    def __repr__(self) -> str:
        return f"{type(self).__name__}({json.dumps(self._fields)})"

    def to_dict(self) -> dict[str, Any]:
        """The fields in summary.json's shape: nested dicts and lists of plain values (a copy)."""
        return json.loads(json.dumps(self._fields))


def _wrap(value: Any) -> Any:
    if isinstance(value, dict):
        return Record(value)
    if isinstance(value, list):
        return tuple(_wrap(v) for v in value)
    return value


class Summary(Record):
    """Counts, costs, shares and times of a design, as netplan's summary.json gives them.

    Stop targets hold per sub-network, so the share of the whole network may stay below them;
    ``subnetworks`` gives the share of each sub-network of more than 100 points."""

    __slots__ = ()

    @classmethod
    def from_json(cls, text: str) -> "Summary":
        return cls(json.loads(text))

    # The names of the first summaries, kept for the callers that read them.
    @property
    def points(self) -> int:
        return self.input.points

    @property
    def built_links(self) -> int:
        return self.input.built_links

    @property
    def candidate_links(self) -> int:
        return self.input.candidate_links

    @property
    def tree_links(self) -> int:
        return self.network.tree

    @property
    def tree_cost(self) -> float:
        return self.costs.tree

    @property
    def loop_links(self) -> int:
        return self.network.loops

    @property
    def loop_cost(self) -> float:
        return self.costs.loops

    @property
    def route_rows(self) -> int:
        return self.stages.dijkstra.rows
