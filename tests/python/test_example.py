"""The quickstart example runs against the shipped example ontologies."""

import runpy
from pathlib import Path

QUICKSTART = Path(__file__).resolve().parents[2] / "examples" / "quickstart.py"


def test_quickstart_prints_queries_in_every_dialect(capsys):
    runpy.run_path(str(QUICKSTART), run_name="__main__")
    output = capsys.readouterr().out
    assert "== company.tarnquill.yaml: native_yaml ontology" in output
    assert "== company.linkml.yaml: linkml ontology" in output
    for first_line in ("CYPHER 25\nMATCH", "CYPHER 5\nMATCH", "SESSION SET QUERY LANGUAGE GQL\nMATCH"):
        assert first_line in output
    assert "params: {'param_0': True, 'param_1': 2000}" in output
    assert "refused: validation error: unknown class: Robot" in output
