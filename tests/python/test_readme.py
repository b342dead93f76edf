"""Every Python example of the README runs as written, from the repository
root, in order and in one namespace, as a reader would try them one after
another; their assertions state what the README claims."""

import re
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
README = ROOT / "README.md"

BLOCK = re.compile(r"^```python\n(.*?)^```$", re.MULTILINE | re.DOTALL)


def python_blocks():
    """(first line number, code) of each Python block."""
    text = README.read_text()
    return [(text.count("\n", 0, match.start(1)) + 1, match[1]) for match in BLOCK.finditer(text)]


def sections():
    """{heading: text} of the README's second-level sections."""
    parts = re.split(r"^## (.+)$", README.read_text(), flags=re.MULTILINE)
    return dict(zip(parts[1::2], parts[2::2]))


@pytest.mark.parametrize("heading", [
    "The intent", "Dialects", "Python values in an intent", "Errors", "Sending a query to a database",
    "Checking an intent from a language model", "Type checking",
])
def test_reference_sections_show_a_python_example(heading):
    assert BLOCK.search(sections()[heading]), heading


def test_every_python_block_runs(monkeypatch, capsys):
    monkeypatch.chdir(ROOT)
    namespace = {"__name__": "readme"}
    for line, code in python_blocks():
        # Padding keeps the line numbers of tracebacks those of the README.
        compiled = compile("\n" * (line - 1) + code, str(README), "exec")
        try:
            exec(compiled, namespace)
        except Exception as error:
            pytest.fail(f"the block at README.md line {line} fails: {error!r}")
    capsys.readouterr()
