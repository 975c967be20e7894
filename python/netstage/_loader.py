"""Finding and loading the three shared libraries, with their entry points typed.

A library is looked for, in this order:

1. in the directories of the ``NETSTAGE_LIB_DIR`` environment variable (separated like ``PATH``),
   each directly and in its ``<library>/`` subfolder, so that both an install's ``lib`` folder and
   a CMake build folder can be named. When the variable is set, nothing else is tried: an explicit
   choice never falls back silently to another copy of the library;
2. in the CMake build folder ``build/`` of the source tree this package sits in, when it is imported
   from there (``build/netstage1/libnetstage1.so``, ``build/bin/netstage1.dll`` on Windows);
3. beside this file, where a pip install of the build's package (build/python/package) puts it;
4. by the system loader under its plain name (``libnetstage1.so`` after ``cmake --install`` and
   ``ldconfig``; ``netstage1.dll`` on the DLL search path on Windows).

On Windows the DLLs use the stdcall convention and are loaded with ``ctypes.WinDLL``; they are
32-bit DLLs, so they need a 32-bit Python.
"""

from __future__ import annotations

import ctypes
import os
import sys
import threading
from pathlib import Path

from ._ptr import COUNT, DBL_P, INT_P

__all__ = ["LibraryNotFoundError", "load_library", "library_file_name"]

# The argument types of every entry point, in the order of its C declaration.
_ENTRY_POINTS: dict[str, dict[str, tuple]] = {
    "netstage1": {
        "Kruskal": (INT_P, INT_P, INT_P, INT_P, DBL_P, INT_P, INT_P, DBL_P, COUNT, COUNT),
        "PreKruskal": (INT_P, INT_P, INT_P, INT_P, DBL_P, COUNT, COUNT),
    },
    "netstage2": {
        "Bouclage": (INT_P, INT_P, INT_P, INT_P, INT_P, DBL_P, INT_P, INT_P, DBL_P, INT_P, INT_P,
                     DBL_P, INT_P, COUNT, COUNT, COUNT),
    },
    "netstage3": {
        "Dijkstra": (INT_P, INT_P, DBL_P, INT_P, INT_P, INT_P, DBL_P, INT_P, INT_P, COUNT, COUNT,
                     COUNT),
    },
}

_WINDOWS = sys.platform == "win32"
_loaded: dict[str, ctypes.CDLL] = {}
_lock = threading.Lock()


class LibraryNotFoundError(OSError):
    """A netstage shared library could not be loaded from any of the places looked at."""


def library_file_name(name: str) -> str:
    """The file name of library ``name`` (``"netstage1"`` ...) on this platform."""
    if _WINDOWS:
        return f"{name}.dll"
    if sys.platform == "darwin":
        return f"lib{name}.dylib"
    return f"lib{name}.so"


def _source_build_dir() -> Path | None:
    """The ``build/`` folder of the source tree, when this package is imported from one."""
    root = Path(__file__).resolve().parent.parent.parent
    if (root / "include" / "netstage" / "netstage1.h").is_file():
        return root / "build"
    return None


def _candidates(name: str) -> tuple[list[Path], bool]:
    """The files to try for ``name``, and whether the system loader may be tried after them."""
    file = library_file_name(name)
    env = os.environ.get("NETSTAGE_LIB_DIR")
    if env:
        dirs = [Path(d) for d in env.split(os.pathsep) if d]
        return [p for d in dirs for p in (d / file, d / name / file)], False
    build = _source_build_dir()
    own = Path(__file__).resolve().parent / file  # a pip install of the build's package
    if build is None:
        return [own], True
    return [build / name / file, build / "bin" / file, own], True


def _open(path: str) -> ctypes.CDLL:
    return ctypes.WinDLL(path) if _WINDOWS else ctypes.CDLL(path)


def load_library(name: str) -> ctypes.CDLL:
    """Load library ``name`` (``"netstage1"``, ``"netstage2"`` or ``"netstage3"``) once, with its
    entry points typed; later calls return the same object. Its ``_name`` is the path loaded.

    Raises LibraryNotFoundError, naming every place tried, when it cannot be loaded."""
    if name not in _ENTRY_POINTS:
        raise ValueError(f"unknown library {name!r}: expected one of {sorted(_ENTRY_POINTS)}")
    with _lock:
        lib = _loaded.get(name)
        if lib is not None:
            return lib
        files, system = _candidates(name)
        tried: list[str] = []
        for path in files:
            if path.is_file():
                lib = _open(str(path))
                break
            tried.append(f"{path} (no such file)")
        if lib is None and system:
            try:
                lib = _open(library_file_name(name))
            except OSError as exc:
                tried.append(f"system loader: {exc}")
        if lib is None:
            hint = ("set NETSTAGE_LIB_DIR to the folder that holds it, build the libraries with "
                    "CMake in build/, or install them (cmake --install, then ldconfig)")
            raise LibraryNotFoundError(
                f"cannot load {library_file_name(name)}; tried: " + "; ".join(tried) + f". {hint}")
        for entry, argtypes in _ENTRY_POINTS[name].items():
            fn = getattr(lib, entry)
            fn.argtypes = argtypes
            fn.restype = None
        _loaded[name] = lib
        return lib
