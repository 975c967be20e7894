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
KRUSKAL = ("import netstage; print(netstage.kruskal([1, 2, 3], [1, 2, 1], [2, 3, 3], [5, 1, 2])"
           ".as_rows()); print(netstage.load_library('netstage1')._name)")
TREE = "[(2, 3, 1.0), (1, 3, 2.0)]"


def built(name):
    return Path(netstage.load_library(name)._name).resolve()


def link_libraries(folder, per_library):
    for name in LIBS:
        target = folder / name if per_library else folder
        target.mkdir(parents=True, exist_ok=True)
        (target / library_file_name(name)).symlink_to(built(name))


def run(code, python, cwd, **env):
    """Run ``code`` in ``cwd`` with the environment's library settings replaced by ``env``;
    return the path it loaded netstage1 from, once it has printed the right tree."""
    full = {k: v for k, v in os.environ.items()
            if k not in ("NETSTAGE_LIB_DIR", "PYTHONPATH", "LD_LIBRARY_PATH")}
    full.update(env)
    out = subprocess.run([python, "-c", code], env=full, cwd=cwd, capture_output=True, text=True)
    assert out.returncode == 0, out.stderr
    tree, path = out.stdout.splitlines()
    assert tree == TREE
    return Path(path)


@pytest.mark.parametrize("per_library", [False, True], ids=["install folder", "build folder"])
def test_lib_dir_names_an_install_or_a_build_folder(tmp_path, per_library):
    link_libraries(tmp_path, per_library)
    dirs = os.pathsep.join([str(tmp_path / "missing"), str(tmp_path)])
    loaded = run(KRUSKAL, sys.executable, tmp_path, NETSTAGE_LIB_DIR=dirs, PYTHONPATH=str(PACKAGE))
    assert loaded.is_relative_to(tmp_path)


def test_a_source_tree_finds_its_build_folder(tmp_path):
    shutil.copytree(PACKAGE / "netstage", tmp_path / "python" / "netstage")
    (tmp_path / "include" / "netstage").mkdir(parents=True)
    (tmp_path / "include" / "netstage" / "netstage1.h").touch()
    link_libraries(tmp_path / "build", per_library=True)
    loaded = run(KRUSKAL, sys.executable, tmp_path, PYTHONPATH=str(tmp_path / "python"))
    assert loaded == tmp_path / "build" / "netstage1" / library_file_name("netstage1")


def test_an_explicit_lib_dir_without_the_library_is_an_error(tmp_path):
    env = dict(os.environ, NETSTAGE_LIB_DIR=str(tmp_path), PYTHONPATH=str(PACKAGE))
    out = subprocess.run([sys.executable, "-c", KRUSKAL], env=env, cwd=tmp_path,
                         capture_output=True, text=True)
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
    out = subprocess.run([python, "-c", "import netstage; print(netstage.__file__)"],
                         cwd=tmp_path, capture_output=True, text=True, check=True)
    assert Path(out.stdout.strip()).is_relative_to(venv)
    # Outside a source tree: the explicit folders, or else the system loader.
    assert run(KRUSKAL, python, tmp_path, NETSTAGE_LIB_DIR=dirs) == built("netstage1")
    system = run(KRUSKAL, python, tmp_path, LD_LIBRARY_PATH=dirs)
    assert system == Path(library_file_name("netstage1"))


def built_package():
    """build/python/package: the package with its extension and libraries, as the build made it."""
    folder = Path(os.environ.get("NETSTAGE_PACKAGE_DIR") or
                  PACKAGE.parent / "build" / "python" / "package")
    if not (folder / "pyproject.toml").is_file():
        pytest.skip(f"the build put no package together in {folder}")
    return folder


def test_pip_installs_the_built_package_with_its_extension(tmp_path):
    source = tmp_path / "package"
    shutil.copytree(built_package(), source)
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", "--system-site-packages",
                    str(venv)], check=True)
    python = str(venv / "bin" / "python")
    pip = subprocess.run([python, "-m", "pip", "install", "-q", "--no-build-isolation",
                          "--no-index", str(source)], capture_output=True, text=True)
    assert pip.returncode == 0, pip.stderr
    shutil.rmtree(source)  # the installed copy stands alone
    code = ("import netstage, netstage._extension as e; "
            "d = netstage.design([(1, 0, 1), (2, 0, 1), (3, 0, 1)], "
            "[(1, 2, 1.0), (2, 3, 1.0), (1, 3, 2.0)]); "
            "print(d.summary.network.tree, d.summary.network.loops); print(e.core().__file__); "
            "print(netstage.load_library('netstage1')._name)")
    env = {k: v for k, v in os.environ.items()
           if k not in ("NETSTAGE_LIB_DIR", "PYTHONPATH", "LD_LIBRARY_PATH")}
    out = subprocess.run([python, "-c", code], env=env, cwd=tmp_path, capture_output=True,
                         text=True)
    assert out.returncode == 0, out.stderr
    counts, extension, library = out.stdout.splitlines()
    assert counts == "2 1"
    assert Path(extension).is_relative_to(venv) and Path(library).is_relative_to(venv)
