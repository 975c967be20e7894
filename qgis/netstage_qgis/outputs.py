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
    among the design's layers. One instance serves every run: Processing keeps no reference."""
    _instance = None

    @classmethod
    def instance(cls) -> "DesignStyle":
        if cls._instance is None:
            cls._instance = cls()
        return cls._instance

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
        # Above the first design layer that ranks below it, so that points end on top.
        parent = node.parent()
        siblings = parent.children()
        target = None
        for i, other in enumerate(siblings):
            other_layer = getattr(other, "layer", lambda: None)()
            if other is node or other_layer is None:
                continue
            r = other_layer.customProperty(RANK)
            if r is not None and int(r) > int(rank):
                target = i
                break
        if target is not None and target < siblings.index(node):
            clone = node.clone()
            parent.insertChildNode(target, clone)
            parent.removeChildNode(node)


def load_on_completion(context: QgsProcessingContext, gpkg: str, run_name: str) -> dict:
    """Asks Processing to load each layer of GPKG into the project once the run ends; returns
    the outputs (NAME_layer -> the layer's URI)."""
    results = {}
    for layer in LAYERS:
        uri = layer_uri(gpkg, layer)
        results[output_name(layer)] = uri
        if context.project() is None:
            continue
        details = QgsProcessingContext.LayerDetails(f"{run_name} {layer}", context.project(),
                                                    output_name(layer))
        details.setPostProcessor(DesignStyle.instance())
        context.addLayerToLoadOnCompletion(uri, details)
    return results
