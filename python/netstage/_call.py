"""Running a long call so that Ctrl-C reaches the caller at once.

A ctypes call, or a call of the design core, releases the interpreter lock, but the main thread
only sees KeyboardInterrupt once it runs Python code again: a call of minutes would hold Ctrl-C
back for minutes. So a call made from the main thread runs in a worker thread while the main
thread waits on it in short steps, during which KeyboardInterrupt (or any other signal handler's
exception) is raised at once. The design core is then told to stop (``interrupt``), and does so at
its next check; the libraries cannot be stopped from outside, so an interrupted library call goes
on in its worker until it ends and its result is dropped. The worker holds the call's arguments,
and with them the arrays they point into, until then, so the call never reads or writes freed
memory. Neither keeps state between calls, so later calls may run while an interrupted one
finishes.

Calls made from other threads (which never see KeyboardInterrupt) run directly, and so do library
calls on fewer than ``DIRECT_ROWS`` input rows in all: they end within milliseconds, sooner than a
thread starts. A call given a ``stop`` event (a host's Cancel, from any thread) always runs in a
worker, and the wait ends with ``Stopped`` as soon as the event is set.
"""

from __future__ import annotations

import threading
from typing import Any, Callable, Optional

__all__ = ["run_call", "DIRECT_ROWS", "Stopped"]

_STEP = 0.05  # seconds between two looks at the signals, while a call runs
DIRECT_ROWS = 1000


class Stopped(Exception):
    """The ``stop`` event of a call was set while it ran."""


def run_call(fn: Callable[..., Any], *args: Any, rows: int,
             interrupt: Optional[Callable[[], None]] = None,
             stop: Optional[threading.Event] = None) -> Any:
    """``fn(*args)``, run so that KeyboardInterrupt reaches the main thread while it runs;
    ``rows`` is the number of input rows of the call (points, links and demands); ``interrupt``,
    called when the wait is interrupted or ``stop`` is set, tells the call to stop."""
    if stop is not None and stop.is_set():
        raise Stopped()  # not started: nothing was done
    if stop is None and (rows < DIRECT_ROWS or
                         threading.current_thread() is not threading.main_thread()):
        return fn(*args)
    done = threading.Event()
    outcome: list[Any] = []

    def work() -> None:
        try:
            outcome.append((True, fn(*args)))
        except BaseException as exc:  # handed to the caller below
            outcome.append((False, exc))
        finally:
            done.set()

    worker = threading.Thread(target=work, name=f"netstage {getattr(fn, '__name__', 'call')}",
                              daemon=True)
    worker.start()
    try:
        while not done.wait(_STEP):
            if stop is not None and stop.is_set():
                raise Stopped()
    except BaseException:
        if interrupt is not None:
            interrupt()
        raise
    ok, value = outcome[0]
    if not ok:
        raise value
    return value
