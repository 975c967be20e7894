"""Every call of the design core, through netstage (the Python package over netplan's core):
nothing else in the plugin imports it. The plugin zip carries netstage in vendor/ (the CMake
build puts it there, extension and libraries included); without it an installed netstage is used.

netstage's calls raise ValueError or TypeError for a refused input or option (InputError names
the place), OSError for an output folder it will not write (OutputError), and take ``interrupt``,
a threading.Event that stops the core at its next check; a netstage without that keyword is
stopped as Ctrl-C stops it, which works from the main thread (qgis_process, processing.run)."""

import inspect
import sys
import threading
import warnings
from pathlib import Path

from qgis.core import QgsProcessingException

from .cancel import CancelWatch, Canceled

_VENDOR = Path(__file__).resolve().parent / "vendor"


def _netstage():
    if (_VENDOR / "netstage").is_dir() and str(_VENDOR) not in sys.path:
        sys.path.insert(0, str(_VENDOR))
    try:
        import netstage
    except ImportError as e:
        raise QgsProcessingException(
            f"the design core is not found: the Python package netstage cannot be imported ({e}); "
            f"install the plugin zip built with it, or netstage itself") from e
    return netstage


def _takes_interrupt(fn) -> bool:
    try:
        return "interrupt" in inspect.signature(fn).parameters
    except (TypeError, ValueError):
        return False


def _run(fn, feedback, places, *args, **kwargs):
    """FN(*ARGS, **KWARGS), stopped when the user cancels; the core's messages rewritten."""
    flag = _takes_interrupt(fn)
    main = threading.current_thread() is threading.main_thread()
    if not flag and not main and feedback is not None:
        feedback.pushInfo("This netstage cannot be stopped from a background task: Cancel takes "
                          "effect when the design core ends.")
    try:
        with CancelWatch(feedback, interrupt_main=not flag and main) as watch:
            try:
                if flag:
                    kwargs["interrupt"] = watch.flag
                return fn(*args, **kwargs)
            except KeyboardInterrupt:
                if watch.canceled:
                    raise Canceled() from None
                raise
            except Exception as e:
                if watch.canceled:
                    raise Canceled() from e
                raise
    except KeyboardInterrupt:  # a Ctrl-C of the watch that reached the main thread late
        if feedback is not None and feedback.isCanceled():
            raise Canceled() from None
        raise
    except (ValueError, TypeError) as e:
        raise QgsProcessingException(places.rewrite(str(e))) from e
    except OSError as e:
        raise QgsProcessingException(str(e)) from e
    except MemoryError as e:
        raise QgsProcessingException("out of memory: the design does not fit; nothing was "
                                     "written") from e


def _warned(seen, feedback, places):
    for w in seen:
        feedback.pushWarning(places.rewrite(str(w.message)))


def design(input_path, options, crs, out_dir, overwrite, feedback, places) -> dict:
    """netplan's design of the GeoPackage INPUT_PATH with OPTIONS (netstage's keywords), its
    output files written into OUT_DIR (design.gpkg in CRS); returns summary.json's content."""
    ns = _netstage()
    with warnings.catch_warnings(record=True) as seen:
        warnings.simplefilter("always")
        d = _run(ns.design, feedback, places, input_path, crs=crs, **options)
        _warned(seen, feedback, places)
        seen.clear()
        if feedback.isCanceled():
            raise Canceled()
        _run(d.write, feedback, places, out_dir, overwrite=overwrite)
        _warned(seen, feedback, places)
    return d.summary.to_dict()


def candidates(input_path, options, feedback, places):
    """The links netplan candidates writes for the GeoPackage INPUT_PATH: rows of (id1, id2,
    cost, built), built links first."""
    ns = _netstage()
    with warnings.catch_warnings(record=True) as seen:
        warnings.simplefilter("always")
        frame = _run(ns.candidates, feedback, places, input_path, **options)
        _warned(seen, feedback, places)
    return [(int(a), int(b), float(c), int(u)) for a, b, c, u in
            zip(frame["id1"], frame["id2"], frame["cost"], frame["built"])]
