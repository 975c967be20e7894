"""Finding and loading the compiled extension ``netstage._core``, the design core.

It is looked for as the libraries are (``netstage._loader``):

1. in the directories of ``NETSTAGE_LIB_DIR``, each directly, in its ``netstage/`` subfolder and
   in ``python/package/netstage/`` (so that a CMake build folder can be named); when the variable
   is set, nothing else is tried;
2. in the CMake build folder ``build/`` of the source tree this package sits in, when it is
   imported from there (``build/python/package/netstage/``);
3. beside this file, where ``pip install build/python/package`` puts it.
"""

from __future__ import annotations

import importlib.machinery
import importlib.util
import os
import sys
import threading
from pathlib import Path
from types import ModuleType

from ._loader import LibraryNotFoundError, _source_build_dir

__all__ = ["core"]

_lock = threading.Lock()
_module: list[ModuleType] = []


def _file_names() -> list[str]:
    return ["_core" + suffix for suffix in importlib.machinery.EXTENSION_SUFFIXES]


def _candidates() -> tuple[list[Path], bool]:
    """The files to try, and whether the package's own folder may be tried after them."""
    names = _file_names()
    env = os.environ.get("NETSTAGE_LIB_DIR")
    if env:
        dirs = [Path(d) for d in env.split(os.pathsep) if d]
        subs = (Path("."), Path("netstage"), Path("python") / "package" / "netstage")
        return [d / s / n for d in dirs for s in subs for n in names], False
    build = _source_build_dir()
    if build is None:
        return [], True
    return [build / "python" / "package" / "netstage" / n for n in names], True


def _load(path: Path) -> ModuleType:
    loader = importlib.machinery.ExtensionFileLoader("netstage._core", str(path))
    # The extension's import record as importlib makes it for a file found on disk: the module
    # is made from exactly that file, under its package's name, and no other copy is imported.
    found = importlib.util.spec_from_file_location("netstage._core", path, loader=loader)
    assert found is not None
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    sys.modules["netstage._core"] = module
    return module


def core() -> ModuleType:
    """The extension, loaded once. Raises LibraryNotFoundError naming every place tried."""
    with _lock:
        if _module:
            return _module[0]
        files, own = _candidates()
        for path in files:
            if path.is_file():
                _module.append(_load(path))
                return _module[0]
        if own:
            here = Path(__file__).resolve().parent
            for name in _file_names():
                if (here / name).is_file():
                    _module.append(_load(here / name))
                    return _module[0]
            files += [here / n for n in _file_names()]
        raise LibraryNotFoundError(
            "cannot load the extension netstage._core (the design core); tried: "
            + "; ".join(str(p) for p in files[:6]) + (" ..." if len(files) > 6 else "")
            + ". Build it with CMake in build/ (target netstage_core), set NETSTAGE_LIB_DIR to "
            "the folder that holds it, or pip install build/python/package")
