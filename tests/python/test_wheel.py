"""The wheel for other machines: scripts/wheel.sh builds and repairs it,
auditwheel finds no library outside the manylinux policy, and the wheel
installs into a fresh virtual environment and works there on its own
libraries and stubs.

The build shares its folder with `pip install .`, so after the test command
has installed the module it only packs the wheel again.
"""

import json
import platform
import re
import subprocess
import sys
import zipfile
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="module")
def wheel():
    completed = subprocess.run(["bash", "scripts/wheel.sh"], cwd=ROOT, capture_output=True, text=True)
    assert completed.returncode == 0, completed.stderr[-4000:]
    return ROOT / completed.stdout.splitlines()[-1]


@pytest.fixture(scope="module")
def fresh_python(wheel, tmp_path_factory):
    """The interpreter of a new virtual environment that holds the wheel and
    nothing else."""
    environment = tmp_path_factory.mktemp("fresh") / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", str(environment)], check=True)
    python = environment / "bin" / "python"
    subprocess.run(
        [sys.executable, "-m", "pip", "--python", str(python), "install", "-q", "--no-index", "--no-deps",
         "--disable-pip-version-check", str(wheel)],
        check=True,
    )
    return python


def wheel_files(wheel):
    with zipfile.ZipFile(wheel) as archive:
        return {name: archive.read(name) for name in archive.namelist()}


def test_auditwheel_finds_no_library_outside_the_policy(wheel):
    assert re.fullmatch(r"tarnquill-0\.1\.0-cp313-cp313-manylinux_2_\d+_x86_64\.whl", wheel.name), wheel.name
    shown = subprocess.run([sys.executable, "-m", "auditwheel", "show", "--json", str(wheel)], capture_output=True, text=True, check=True)
    report = json.loads(shown.stdout)
    assert report["external_libs"] == {}
    assert report["overall_tag"] in wheel.name


def test_wheel_carries_the_libraries_the_stubs_and_the_metadata(wheel):
    files = wheel_files(wheel)
    bundled = [name for name in files if name.startswith("tarnquill.libs/")]
    assert any(re.fullmatch(r"tarnquill\.libs/libyaml-[\w.-]+\.so[\d.]*", name) for name in bundled), bundled
    assert any(re.fullmatch(r"tarnquill\.libs/libutf8proc-[\w.-]+\.so[\d.]*", name) for name in bundled), bundled
    assert "tarnquill-stubs/__init__.pyi" in files and "tarnquill-stubs/py.typed" in files

    metadata = files["tarnquill-0.1.0.dist-info/METADATA"].decode()
    headers = metadata.split("\n\n", 1)[0].splitlines()
    for header in [
        "License-Expression: Apache-2.0",
        "License-File: LICENSE",
        "Requires-Python: >=3.13",
        "Description-Content-Type: text/markdown",
        "Classifier: Programming Language :: Python :: 3.13",
        "Classifier: Programming Language :: Python :: Implementation :: CPython",
        "Classifier: Programming Language :: C++",
        "Classifier: Typing :: Typed",
        "Classifier: Topic :: Database",
    ]:
        assert header in headers, header
    assert metadata.split("\n\n", 1)[1].startswith("# tarnquill\n")
    assert files["tarnquill-0.1.0.dist-info/licenses/LICENSE"] == (ROOT / "LICENSE").read_bytes()


def test_module_binary_names_no_path_of_the_build_machine(wheel):
    modules = [content for name, content in wheel_files(wheel).items() if re.fullmatch(r"tarnquill\..*\.so", name)]
    assert len(modules) == 1
    assert str(ROOT).encode() not in modules[0]
    assert b"src/python/" in modules[0]  # the relative names are there


USE_THE_MODULE = r"""
import json
import tarnquill
engine = tarnquill.Engine.from_bytes(b"classes:\n  - name: Person\n", "p.tarnquill.yaml")
intent = {"start": {"class": "Person", "alias": "p"}, "return": [{"alias": "p"}]}
mapped = open("/proc/self/maps").read().split()
print(json.dumps({
    "query": engine.build(intent, "gql")["query"],
    "module": tarnquill.__file__,
    "libraries": sorted({path for path in mapped if "libyaml" in path or "libutf8proc" in path}),
}))
"""


def test_installed_wheel_works_on_its_own_libraries(fresh_python):
    completed = subprocess.run([str(fresh_python), "-c", USE_THE_MODULE], capture_output=True, text=True, cwd="/")
    assert completed.returncode == 0, completed.stderr
    used = json.loads(completed.stdout)
    assert used["query"] == "SESSION SET QUERY LANGUAGE GQL\nMATCH (p:Person)\nRETURN p"
    site = Path(used["module"]).parent
    assert site.is_relative_to(fresh_python.parent.parent)
    loaded = [Path(path) for path in used["libraries"]]
    assert len(loaded) == 2 and all(path.parent == site / "tarnquill.libs" for path in loaded), loaded


PROVOKE_INTERNAL_FAILURE = r"""
import tarnquill

class Grows:
    def __index__(self):
        value["grown"] = 1
        return 1

value = {"a": Grows()}
engine = tarnquill.Engine.from_bytes(b"classes:\n  - name: P\nproperties:\n  - {name: n, owner_class: P}\n")
try:
    engine.build({"start": {"class": "P", "alias": "p"}, "return": [{"alias": "p"}],
                  "filter": [{"alias": "p", "property": "n", "op": "eq", "value": value}]})
except BaseException as failure:
    print(type(failure).__name__)
"""


def test_internal_failure_report_names_the_source_file_within_the_repository(fresh_python):
    completed = subprocess.run(
        [str(fresh_python), "-c", PROVOKE_INTERNAL_FAILURE], capture_output=True, text=True, cwd="/"
    )
    assert completed.stdout == "InternalFailure\n"
    assert re.fullmatch(r"tarnquill: internal failure at src/python/\w+\.[ch]pp:\d+ in .+\n", completed.stderr)


def test_mypy_finds_the_stubs_of_the_installed_wheel(fresh_python, tmp_path):
    completed = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--config-file=", f"--cache-dir={tmp_path}",
         f"--python-executable={fresh_python}", str(ROOT / "tests" / "fixtures" / "stubs" / "correct_use.py")],
        capture_output=True, text=True, cwd=tmp_path,
    )
    assert completed.returncode == 0, completed.stdout


@pytest.mark.skipif(platform.libc_ver() != ("glibc", "2.36"), reason="the README names the tag of a Debian 12 build")
def test_readme_names_the_tag_of_the_wheel(wheel):
    tag = re.search(r"manylinux_2_\d+_x86_64", wheel.name)[0]
    readme = (ROOT / "README.md").read_text()
    assert set(re.findall(r"manylinux_2_\d+_x86_64", readme)) == {tag}
