import tempfile

import pytest

import tarnquill
from engine_graph import ONTOLOGY_HINT, ONTOLOGY_YAML
from engine_session import EngineWorker, start_falkordb, stop_process


@pytest.fixture(scope="session")
def builder():
    return tarnquill.Engine.from_bytes(ONTOLOGY_YAML, ONTOLOGY_HINT)


@pytest.fixture(scope="session")
def engine_folder():
    # Short, so that the server's socket path stays within the limit of
    # unix socket names.
    with tempfile.TemporaryDirectory(prefix="tarnquill-engines-") as folder:
        yield folder


@pytest.fixture(scope="session")
def falkordb_socket(engine_folder):
    process, socket_path = start_falkordb(engine_folder)
    yield socket_path
    stop_process(process)


@pytest.fixture(scope="session")
def workers(engine_folder, falkordb_socket):
    """One worker per engine, each started when first asked."""
    started = {
        "falkordb": EngineWorker(["falkordb", falkordb_socket], f"{engine_folder}/falkordb-worker.log"),
        "kuzu": EngineWorker(["kuzu"], f"{engine_folder}/kuzu-worker.log"),
        "grafeo": EngineWorker(["grafeo"], f"{engine_folder}/grafeo-worker.log"),
    }
    yield started
    for worker in started.values():
        worker.close()
