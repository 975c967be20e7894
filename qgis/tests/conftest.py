"""The plugin as QGIS installs it: the built zip (NETSTAGE_QGIS_ZIP; made from the sources when
it is not set) unpacked into a fresh QGIS profile that enables it, for qgis_process, and imported
from there into one QgsApplication for the tests that run the algorithms in-process.

When the zip carries no design core (a build without the netstage extension), the tests say so
and put tests/standin/ on the path: a stand-in netstage that answers the plugin's calls by
running netplan (NETSTAGE_NETPLAN)."""

import os
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
ROOT = Path(os.environ.get("NETSTAGE_SOURCE_DIR", HERE.parents[1]))
NETPLAN = os.environ.get("NETSTAGE_NETPLAN", str(ROOT / "build" / "tools" / "netplan" / "netplan"))
RUNNER = os.environ.get("QGIS_PROCESS", "qgis_process.bin")
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
os.environ.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="netstage-qgis-xdg-"))


def _install() -> tuple[Path, bool]:
    profile = Path(tempfile.mkdtemp(prefix="netstage-qgis-profile-"))
    plugins = profile / "profiles" / "default" / "python" / "plugins"
    plugins.mkdir(parents=True)
    zip_path = os.environ.get("NETSTAGE_QGIS_ZIP")
    if not zip_path:
        zip_path = str(profile / "netstage_qgis.zip")
        subprocess.run([sys.executable, str(HERE.parent / "make_zip.py"),
                        str(HERE.parent / "netstage_qgis"), zip_path], check=True)
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(plugins)
        with_core = any(n.startswith("netstage_qgis/vendor/netstage/") for n in z.namelist())
    ini = profile / "profiles" / "default" / "QGIS" / "QGIS3.ini"
    ini.parent.mkdir(parents=True)
    ini.write_text("[PythonPlugins]\nnetstage_qgis=true\n")
    return profile, with_core


PROFILE, WITH_CORE = _install()
PLUGINS = PROFILE / "profiles" / "default" / "python" / "plugins"
ENV = dict(os.environ, QGIS_CUSTOM_CONFIG_PATH=str(PROFILE), NETSTAGE_NETPLAN=NETPLAN)
if not WITH_CORE:
    print("\nThe plugin zip carries no design core (netstage's extension is not built here): the "
          "plugin runs against tests/standin/netstage, which calls netplan.", file=sys.stderr)
    ENV["PYTHONPATH"] = os.pathsep.join(filter(None, [str(HERE / "standin"),
                                                      os.environ.get("PYTHONPATH")]))
    sys.path.insert(0, str(HERE / "standin"))
os.environ["NETSTAGE_NETPLAN"] = NETPLAN
sys.path[:0] = [str(PLUGINS), "/usr/share/qgis/python/plugins", "/usr/share/qgis/python"]


def qgis_process(*args, check=True):
    """qgis_process.bin ARGS with the fresh profile; its stdout, stderr and status."""
    r = subprocess.run([RUNNER, *args], env=ENV, capture_output=True, text=True, timeout=600)
    if check and r.returncode:
        raise AssertionError(f"qgis_process {' '.join(args)} failed ({r.returncode}):\n"
                             f"{r.stdout}\n{r.stderr}")
    return r


@pytest.fixture(scope="session")
def regional(tmp_path_factory) -> Path:
    """The bundled regional network as GeoPackages: regional.gpkg, regional-points.gpkg."""
    out = tmp_path_factory.mktemp("gpkg")
    subprocess.run([str(ROOT / "examples" / "regional" / "make_gpkg.sh"), str(out)], check=True,
                   capture_output=True)
    return out


@pytest.fixture(scope="session")
def qgis_app():
    from qgis.core import QgsApplication
    app = QgsApplication([], False)
    app.initQgis()
    from processing.core.Processing import Processing
    Processing.initialize()
    import netstage_qgis
    plugin = netstage_qgis.classFactory(None)
    plugin.initProcessing()
    yield app
    plugin.unload()


def netplan(*args):
    r = subprocess.run([NETPLAN, *map(str, args)], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    return r
