#!/usr/bin/python3
"""make_zip.py PLUGIN_DIR OUT.zip [CORE_DIR] -- the plugin zip that QGIS's "Install from ZIP"
takes: PLUGIN_DIR's files under netstage_qgis/ (caches left out) and, when CORE_DIR (the
build's python/package/netstage, with its extension and libraries) is given, that package under
netstage_qgis/vendor/netstage/. Written through a new file that takes OUT's place at the end."""
import os
import sys
import zipfile

SKIP_DIRS = {"__pycache__", "vendor"}


def add_tree(z, top, prefix):
    for folder, dirs, files in os.walk(top):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS)
        for name in sorted(files):
            if name.endswith((".pyc", ".pyo")):
                continue
            path = os.path.join(folder, name)
            z.write(path, os.path.join(prefix, os.path.relpath(path, top)))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    plugin, out = sys.argv[1], sys.argv[2]
    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        add_tree(z, plugin, "netstage_qgis")
        if len(sys.argv) == 4:
            add_tree(z, sys.argv[3], os.path.join("netstage_qgis", "vendor", "netstage"))
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
