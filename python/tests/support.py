"""What the tests share: a summary without the figures that differ from run to run."""


def without_times(summary):
    """A summary's dict (``Summary.to_dict()``) without its times: each stage's ms, the run's
    own, and the looping solver's seconds."""
    s = {k: v for k, v in summary.items()}
    s["stages"] = {k: {f: v for f, v in stage.items() if f != "ms"}
                   for k, stage in s["stages"].items() if k != "netplan"}
    if "looping" in s:
        s["looping"] = {k: v for k, v in s["looping"].items() if k != "solver_seconds"}
    return s
