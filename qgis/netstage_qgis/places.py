"""The core's messages in the planner's words: the temporary GeoPackage the core read is named
by the QGIS layers it was made from (``layer 'Towns', feature 12: ...``), and a column read from a
field of another name says which."""

import re

from .export import Export


class Places:
    def __init__(self, export: Export):
        self.export = export

    def rewrite(self, text: str) -> str:
        path = self.export.path
        for layer in self.export.layers:
            here = f"{path}: layer '{layer.role}'"
            if here in text:
                text = text.replace(here, f"layer '{layer.layer_name}'")
                renamed = [(c, f) for c, f in layer.fields.items()
                           if c != f and re.search(rf"\b{re.escape(c)}\b", text.split(":", 1)[-1])]
                if renamed:
                    text += "; " + ", ".join(f"{c} is the layer's field '{f}'" for c, f in renamed)
        return text.replace(path, "the input layers")
