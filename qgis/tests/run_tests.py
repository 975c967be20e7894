#!/usr/bin/python3
"""run_tests.py [PYTEST ARGS] -- the QGIS plugin's tests, headless: skipped (exit status 77) when
QGIS's command-line runner or its Python API is not installed (Debian: qgis, python3-qgis)."""
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
runner = os.environ.get("QGIS_PROCESS") or shutil.which("qgis_process.bin")
if not runner:
    print("qgis.plugin skipped: qgis_process.bin is not installed (Debian: apt-get install qgis "
          "python3-qgis; tools/install-deps.sh installs them)")
    sys.exit(77)
if subprocess.run([sys.executable, "-c", "import qgis.core"], capture_output=True).returncode:
    print(f"qgis.plugin skipped: {sys.executable} cannot import qgis.core (Debian: python3-qgis)")
    sys.exit(77)
os.environ["QGIS_PROCESS"] = runner
os.environ["QT_QPA_PLATFORM"] = "offscreen"
if "XDG_RUNTIME_DIR" not in os.environ:  # Qt wants a private one (mode 0700)
    os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="netstage-qgis-xdg-")
args = sys.argv[1:] if any(not a.startswith("-") for a in sys.argv[1:]) else [here] + sys.argv[1:]
sys.exit(subprocess.call([sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-v"] + args))
