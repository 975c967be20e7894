"""Where the libraries are loaded from, and the package installed with pip, offline."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import netstage
from netstage._loader import library_file_name

PACKAGE = Path(__file__).resolve().parents[1]
LIBS = ("netstage1", "netstage2", "netstage3")
KRUSKAL = "import netstage; print(netstage.kruskal([1, 2, 3], [1, 2, 1], [2, 3, 3], [5, 1, 2]).as_rows())"
TREE = "[(2, 3, 1.0), (1, 3, 2.0)]"


def built(name):
    return Path(netstage.load_library(name)._name).resolve()


def run(code, lib_dir, python=sys.executable, cwd=None):
    env = dict(os.environ, NETSTAGE_LIB_DIR=lib_dir, PYTHONPATH=str(PACKAGE))
    if python != sys.executable:
        env.pop("PYTHONPATH")
    return subprocess.run([python, "-c", code], env=env, cwd=cwd, capture_output=True, text=True)


@pytest.mark.parametrize("layout", ["flat", "per library"])
def test_lib_dir_names_an_install_or_a_build_folder(tmp_path, layout):
    for name in LIBS:
        folder = tmp_path if layout == "flat" else tmp_path / name
        folder.mkdir(exist_ok=True)
        (folder / library_file_name(name)).symlink_to(built(name))
    code = KRUSKAL + "; print(netstage.load_library('netstage1')._name)"
    out = run(code, os.pathsep.join([str(tmp_path / "missing"), str(tmp_path)]))
    assert out.returncode == 0, out.stderr
    tree, path = out.stdout.splitlines()
    assert tree == TREE and Path(path).is_relative_to(tmp_path)


def test_an_explicit_lib_dir_without_the_library_is_an_error(tmp_path):
    out = run(KRUSKAL, str(tmp_path))
    assert out.returncode != 0
    assert "LibraryNotFoundError: cannot load " + library_file_name("netstage1") in out.stderr
    assert str(tmp_path / library_file_name("netstage1")) in out.stderr


def test_pip_installs_the_package_offline_into_a_venv(tmp_path):
    source = tmp_path / "src"
    shutil.copytree(PACKAGE, source, ignore=shutil.ignore_patterns("tests", "build", "*.egg-info",
                                                                  "__pycache__", ".pytest_cache"))
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", "--system-site-packages",
                    str(venv)], check=True)
    python = str(venv / "bin" / "python")
    pip = subprocess.run([python, "-m", "pip", "install", "-q", "--no-build-isolation",
                          "--no-index", str(source)], capture_output=True, text=True)
    assert pip.returncode == 0, pip.stderr
    dirs = os.pathsep.join(str(built(name).parent) for name in LIBS)
    out = run(KRUSKAL + "; print(netstage.__file__)", dirs, python=python, cwd=tmp_path)
    assert out.returncode == 0, out.stderr
    tree, where = out.stdout.splitlines()
    assert tree == TREE and Path(where).is_relative_to(venv)
