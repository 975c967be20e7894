"""Ctrl-C reaches the caller while a long library call runs, and the call's arrays outlive it."""

import _thread
import ctypes
import gc
import os
import threading

import numpy as np
import pytest

import netstage
from netstage import _call, spanning

N = 2 * _call.DIRECT_ROWS  # enough rows for the call to run in a worker


class BlockedLibrary:
    """A stand-in for netstage1 whose Kruskal blocks inside C (a read on a pipe, interpreter lock
    released) until the test writes to the pipe, then reads its identifiers and writes one row."""

    def __init__(self):
        self.read_end, self.write_end = os.pipe()
        self.started = threading.Event()
        self.ended = threading.Event()
        self.ids_seen = None

    def Kruskal(self, som, per, r1, r2, rw, a, b, w, n, m):
        self.started.set()
        ctypes.CDLL(None).read(self.read_end, ctypes.create_string_buffer(1), 1)
        self.ids_seen = [som[i] for i in range(n)]
        r1[0], r2[0], rw[0] = som[0], som[1], w[0]
        self.ended.set()

    def release(self):
        os.write(self.write_end, b"x")

    def close(self):
        os.close(self.read_end)
        os.close(self.write_end)


def test_ctrl_c_reaches_the_caller_while_the_call_runs(monkeypatch):
    lib = BlockedLibrary()
    monkeypatch.setattr(spanning, "load_library", lambda name: lib)
    interrupted = threading.Event()

    def press_ctrl_c():
        if lib.started.wait(10):  # never interrupt anything but the call under test
            _thread.interrupt_main()
        # Let the call end in any case; only the caller's seeing Ctrl-C first is under test.
        interrupted.wait(10)
        lib.release()

    presser = threading.Thread(target=press_ctrl_c)
    presser.start()
    ids = np.arange(N, dtype=np.int32)
    try:
        with pytest.raises(KeyboardInterrupt):
            netstage.kruskal(ids, ids[:-1], ids[1:], np.ones(N - 1))
        call_ran_on = not lib.ended.is_set()
        interrupted.set()
        del ids
        gc.collect()
        assert lib.ended.wait(10)
        presser.join()
    finally:
        interrupted.set()
        lib.release()
        presser.join()
        lib.close()
    assert call_ran_on, "KeyboardInterrupt was raised only after the call had ended"
    # The call's copy of the identifiers stayed alive after the caller let go of its own.
    assert lib.ids_seen == list(range(N))


def test_a_call_in_a_worker_gives_the_rows_of_a_direct_call():
    ids = np.arange(N, dtype=np.int32)
    cost = np.linspace(1.0, 2.0, N - 1)
    here = netstage.kruskal(ids, ids[:-1], ids[1:], cost)
    elsewhere = []
    t = threading.Thread(target=lambda: elsewhere.append(
        netstage.kruskal(ids, ids[:-1], ids[1:], cost)))
    t.start()
    t.join()
    assert here.as_rows() == elsewhere[0].as_rows() and len(here.id1) == N - 1
