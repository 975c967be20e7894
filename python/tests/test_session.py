"""The planner's session of python/README.md runs as written, and the notebook that holds it runs
headlessly (nbclient), each from a folder that looks like the repository's root (its examples
beside it, its out/ folder its own), with the package as the tests import it."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

PACKAGE = Path(__file__).resolve().parents[1]
ROOT = PACKAGE.parent


def readme_session():
    section = (PACKAGE / "README.md").read_text().split("## A planner's session", 1)[1]
    return section.split("```python\n", 1)[1].split("```", 1)[0]


@pytest.fixture
def repository(tmp_path):
    (tmp_path / "examples").symlink_to(ROOT / "examples")
    return tmp_path


def environment():
    return dict(os.environ, PYTHONPATH=os.pathsep.join(
        [str(PACKAGE)] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p]))


def test_the_readme_session_runs_as_written(repository):
    script = repository / "session.py"
    script.write_text(readme_session())
    run = subprocess.run([sys.executable, str(script)], cwd=repository, capture_output=True,
                         text=True, env=environment(), timeout=240)
    assert run.returncode == 0, run.stderr
    assert "optimal" in run.stdout and "'loops'" in run.stdout and "km of new loops" in run.stdout
    written = {p.name for p in (repository / "out" / "python-regional").iterdir()}
    assert {"summary.json", "design.gpkg", "design.html", "candidates.csv"} <= written


def test_the_notebook_runs_headlessly_and_shows_the_map(repository, monkeypatch):
    nbformat = pytest.importorskip("nbformat")
    nbclient = pytest.importorskip("nbclient")
    notebook = nbformat.read(PACKAGE / "examples" / "planner.ipynb", as_version=4)
    monkeypatch.setenv("PYTHONPATH", environment()["PYTHONPATH"])
    client = nbclient.NotebookClient(notebook, timeout=240, kernel_name="python3",
                                     resources={"metadata": {"path": str(repository)}})
    client.execute()
    shown = notebook.cells[-1].outputs
    html = [o["data"]["text/html"] for o in shown if "text/html" in o.get("data", {})]
    assert html and html[0].startswith("<iframe srcdoc=") and "leaflet" in html[0].lower()
