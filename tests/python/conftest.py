import pytest

import tarnquill
from support import ONTOLOGY_HINT, ONTOLOGY_YAML


@pytest.fixture(scope="session")
def engine():
    return tarnquill.Engine.from_bytes(ONTOLOGY_YAML, ONTOLOGY_HINT)

