"""Processing's Cancel, handed to a call of the design core while it runs."""

import _thread
import threading

POLL_S = 0.05  # how often feedback.isCanceled() is looked at while the core runs


class Canceled(Exception):
    """The user canceled the run; nothing was written."""


class CancelWatch:
    """While active, polls FEEDBACK every POLL_S seconds from a thread of its own. Once the user
    cancels, it sets ``flag`` (a threading.Event handed to netstage, which stops the core at its
    next check) or, for a netstage that takes no flag, interrupts the main thread as Ctrl-C does
    (netstage then stops the core and raises KeyboardInterrupt there); ``interrupt_main`` says
    which. Only the call under the watch is interrupted: the main thread is interrupted only
    while that call runs."""

    def __init__(self, feedback, interrupt_main: bool):
        self.feedback = feedback
        self.flag = threading.Event()
        self._interrupt_main = interrupt_main
        self._lock = threading.Lock()
        self._running = False
        self._done = threading.Event()
        self._thread = threading.Thread(target=self._watch, name="netstage cancel", daemon=True)

    def __enter__(self):
        self._running = True
        self._thread.start()
        return self

    def __exit__(self, *exc):
        with self._lock:
            self._running = False
        self._done.set()
        self._thread.join()
        return False

    @property
    def canceled(self) -> bool:
        return self.flag.is_set()

    def _watch(self):
        while not self._done.wait(POLL_S):
            if self.feedback is not None and self.feedback.isCanceled():
                with self._lock:
                    if not self._running:
                        return
                    self.flag.set()
                    if self._interrupt_main:
                        _thread.interrupt_main()
                return
