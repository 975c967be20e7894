"""The plugin zip as QGIS's "Install from ZIP" reads it: one plugin folder, named after the
shortest metadata.txt, whose metadata QGIS's plugin finder reads and whose QGIS versions this
QGIS meets, with its icon, licence and entry point."""

import os
import zipfile

from conftest import PLUGINS


def test_install_from_zip_finds_one_compatible_plugin(qgis_app):
    import qgis.utils
    from pyplugin_installer.version_compare import isCompatible, pyQgisVersion
    zip_path = os.environ.get("NETSTAGE_QGIS_ZIP")
    if zip_path:
        with zipfile.ZipFile(zip_path) as z:
            names = z.namelist()
        # The installer names the plugin after the first metadata.txt in sorted order.
        first = sorted(n for n in names if n.endswith("metadata.txt"))[0]
        assert os.path.split(first)[0] == "netstage_qgis"
        assert {n.split("/")[0] for n in names} == {"netstage_qgis"}
    found = dict(qgis.utils.findPlugins(str(PLUGINS)))
    assert list(found) == ["netstage_qgis"]
    meta = found["netstage_qgis"]
    g = lambda key: meta.get("general", key)  # noqa: E731
    assert g("name") == "netstage" and g("hasProcessingProvider") == "yes"
    assert isCompatible(pyQgisVersion(), g("qgisMinimumVersion"), g("qgisMinimumVersion")[0] + ".99")
    for name in (g("icon"), "LICENSE", "__init__.py"):
        assert os.path.isfile(PLUGINS / "netstage_qgis" / name), name
