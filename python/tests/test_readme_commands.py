"""The README's two commands, tools/run-example.sh and tools/test.sh, share one build folder, in
whichever order they run, and its Python example then runs exactly as written: from the
repository, with the libraries found where the package looks.

The scripts run in a copy of the repository's files with CMake and CTest stood in for (a build
links this build's own netplan and libraries into the folder named; the cache keeps the options
given, over the defaults of CMakeLists.txt), so that what is checked is where the scripts build
and which options they leave, not the compiler. netplan itself designs the regional example."""

import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import netstage
from netstage._extension import core

ROOT = Path(__file__).resolve().parents[2]
NETPLAN = os.environ.get("NETSTAGE_NETPLAN", str(ROOT / "build" / "tools" / "netplan" / "netplan"))
if not NETPLAN or not Path(NETPLAN).is_file() or not shutil.which("ogr2ogr"):
    pytest.skip("netplan or GDAL's ogr2ogr is not there", allow_module_level=True)

# Stands in for cmake: logs its arguments; configuring keeps a cache of the -D options over the
# defaults; building links each target's files (this build's own) into the folder.
FAKE_CMAKE = """
import json, os, sys
from pathlib import Path
args = sys.argv[1:]
with open(os.environ["FAKE_LOG"], "a") as log:
    log.write(json.dumps(["cmake"] + args) + "\\n")
targets = json.loads(os.environ["FAKE_TARGETS"])
if args[0] == "--build":
    build = Path(args[1])
    if not (build / "CMakeCache.txt").is_file():
        sys.exit(f"cmake: {build} is not configured")
    for target in args[args.index("--target") + 1:] if "--target" in args else targets:
        for file, real in targets[target]:
            (build / file).parent.mkdir(parents=True, exist_ok=True)
            (build / file).unlink(missing_ok=True)
            (build / file).symlink_to(real)
    sys.exit(0)
build = Path(args[args.index("-B") + 1])
cache = build / "CMakeCache.txt"
values = json.loads(cache.read_text() if cache.is_file() else os.environ["FAKE_DEFAULTS"])
values.update(a[2:].split("=", 1) for a in args if a.startswith("-D"))
build.mkdir(parents=True, exist_ok=True)
cache.write_text(json.dumps(values))
"""
FAKE_CTEST = """
import json, os, sys
with open(os.environ["FAKE_LOG"], "a") as log:
    log.write(json.dumps(["ctest"] + sys.argv[1:]) + "\\n")
"""


def readme_example():
    """The README's Python example and the command its comment gives to run it."""
    section = (ROOT / "README.md").read_text().split("## From Python", 1)[1]
    code = section.split("```python\n", 1)[1].split("```", 1)[0]
    command = re.search(r"# PYTHONPATH=(\S+) (\S+) example\.py", code)
    assert command, "the README's example names no command"
    return code, command.group(1), command.group(2)


@pytest.fixture
def checkout(tmp_path):
    """A copy of the files the two scripts and the example use, with the tools stood in for."""
    repo = tmp_path / "repo"
    for folder in ("include", "examples/regional", "python/netstage"):
        shutil.copytree(ROOT / folder, repo / folder)
    (repo / "tools").mkdir()
    for script in ("run-example.sh", "test.sh"):
        shutil.copy2(ROOT / "tools" / script, repo / "tools" / script)
    (repo / "tools" / "install-deps.sh").write_text("#!/bin/sh\n")
    (repo / "tools" / "install-deps.sh").chmod(0o755)
    shutil.copy2(ROOT / "README.md", repo / "README.md")
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for name, text in (("cmake", FAKE_CMAKE), ("ctest", FAKE_CTEST)):
        (bin_dir / name).write_text(f"#!{sys.executable}\n{text}")
        (bin_dir / name).chmod(0o755)
    libs = [(f"{lib}/{Path(netstage.load_library(lib)._name).name}",
             str(Path(netstage.load_library(lib)._name).resolve()))
            for lib in ("netstage1", "netstage2", "netstage3")]
    extension = Path(core().__file__)
    targets = {"netplan": libs + [("tools/netplan/netplan", str(Path(NETPLAN).resolve()))],
               "netstage_demo": libs,
               "python_package": libs + [(f"python/package/netstage/{extension.name}",
                                          str(extension.resolve()))]}
    options = re.findall(r'option\((\w+) "[^"]*" (ON|OFF)\)', (ROOT / "CMakeLists.txt").read_text())
    env = {k: v for k, v in os.environ.items() if k not in ("NETSTAGE_LIB_DIR", "PYTHONPATH",
                                                               "NETSTAGE_BUILD_DIR")}
    env.update(PATH=f"{bin_dir}{os.pathsep}{env['PATH']}", FAKE_LOG=str(tmp_path / "calls"),
               FAKE_TARGETS=json.dumps(targets), FAKE_DEFAULTS=json.dumps(dict(options)))
    (tmp_path / "calls").touch()
    return repo, env


def run_readme_example(repo, env):
    code, pythonpath, interpreter = readme_example()
    script = repo.parent / "example.py"
    script.write_text(code)
    return subprocess.run([interpreter, str(script)], cwd=repo, capture_output=True, text=True,
                          env=dict(env, PYTHONPATH=pythonpath), timeout=120)


def folder(call):
    """The build folder a logged cmake or ctest call works in."""
    for flag in ("-B", "--build", "--test-dir"):
        if flag in call:
            return call[call.index(flag) + 1]
    raise AssertionError(f"no build folder in {call}")


@pytest.mark.parametrize("order", [("run-example.sh", "test.sh"), ("test.sh", "run-example.sh")])
def test_both_commands_build_where_the_python_example_looks(checkout, order):
    repo, env = checkout
    (repo / "out").mkdir()
    (repo / "out" / "notes.txt").write_text("a planner's own file")
    for script in order:
        run = subprocess.run([str(repo / "tools" / script)], cwd=repo, capture_output=True,
                             text=True, env=env, timeout=300)
        assert run.returncode == 0, f"{script}\n{run.stdout}\n{run.stderr}"
        example = run_readme_example(repo, env)
        assert example.returncode == 0, f"after {script}:\n{example.stderr}"
        assert '"on_loop"' in example.stdout and "Links(" in example.stdout

    calls = [json.loads(line) for line in (repo.parent / "calls").read_text().splitlines()]
    assert {folder(c) for c in calls} == {str(repo / "build")}
    assert any(c[0] == "ctest" for c in calls)
    # Whichever ran last, the folder keeps test.sh's tests and Windows DLLs.
    cache = json.loads((repo / "build" / "CMakeCache.txt").read_text())
    assert (cache["NETSTAGE_BUILD_TESTS"], cache["NETSTAGE_WINDOWS"]) == ("ON", "ON")
    assert sorted(p.name for p in (repo / "out").iterdir()) == \
        ["gpkg", "notes.txt", "regional", "regional-candidates"]
    assert (repo / "out" / "notes.txt").read_text() == "a planner's own file"
    assert (repo / "out" / "regional" / "design.html").is_file()
