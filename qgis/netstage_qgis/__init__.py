"""netstage for QGIS: Processing algorithms that run netplan's design core on QGIS layers."""


def classFactory(iface):
    from .plugin import NetstagePlugin
    return NetstagePlugin(iface)
