"""design.gpkg's layers as the algorithm's output layers, loaded into the project with the
styles design.gpkg stores for them (its layer_styles table), top layer first as design.svg draws
them."""

from qgis.core import (QgsProcessingContext, QgsProcessingLayerPostProcessorInterface,
                       QgsProject)

# design.gpkg's layers, top first: each is the output NAME_layer of Design network.
LAYERS = ("points", "loops", "tree", "built", "unrouted_demands", "routes")
RANK = "netstage/rank"


def output_name(layer: str) -> str:
    return f"{layer}_layer"


def layer_uri(gpkg: str, layer: str) -> str:
    return f"{gpkg}|layername={layer}"


class DesignStyle(QgsProcessingLayerPostProcessorInterface):
    """Gives a loaded design layer the style design.gpkg stores for it and puts it in its place
    among the design's layers. One instance per layer: the context that loads it deletes it."""
    _recent = []  # the Python side of the latest instances, kept alive until they have run

    @classmethod
    def create(cls) -> "DesignStyle":
        p = cls()
        cls._recent = cls._recent[-5 * len(LAYERS):] + [p]
        return p

    def postProcessLayer(self, layer, context, feedback):
        message, ok = layer.loadDefaultStyle()
        if not ok:
            feedback.pushWarning(f"{layer.name()}: design.gpkg's style was not loaded "
                                 f"({message.strip()})")
        layer.triggerRepaint()
        project = context.project() or QgsProject.instance()
        root = project.layerTreeRoot()
        node = root.findLayer(layer.id())
        name = layer.source().rsplit("layername=", 1)[-1]
        if node is None or name not in LAYERS:
            return
        rank = LAYERS.index(name)
        layer.setCustomProperty(RANK, rank)
        # Above the first design layer that ranks below it, else below the last that ranks
        # above it: points end on top, whatever order Processing loads the layers in.
        parent = node.parent()
        children = parent.children()
        ranks = [_rank(c) if c is not node else None for c in children]
        below = [i for i, r in enumerate(ranks) if r is not None and r > rank]
        above = [i for i, r in enumerate(ranks) if r is not None and r < rank]
        target = below[0] if below else (above[-1] + 1 if above else None)
        if target is not None and target not in (children.index(node), children.index(node) + 1):
            parent.insertChildNode(target, node.clone())
            parent.removeChildNode(node)


def _rank(node):
    layer = getattr(node, "layer", lambda: None)()
    r = layer.customProperty(RANK) if layer is not None else None
    return None if r is None else int(r)


def load_on_completion(context: QgsProcessingContext, gpkg: str) -> dict:
    """Asks Processing to load each layer of GPKG into the project once the run ends, named as
    in design.gpkg; returns the outputs (NAME_layer -> the layer's URI)."""
    results = {}
    for layer in LAYERS:
        uri = layer_uri(gpkg, layer)
        results[output_name(layer)] = uri
        if context.project() is None:
            continue
        details = QgsProcessingContext.LayerDetails(layer, context.project(),
                                                    output_name(layer))
        details.setPostProcessor(DesignStyle.create())
        context.addLayerToLoadOnCompletion(uri, details)
    return results
