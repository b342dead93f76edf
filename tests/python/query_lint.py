"""The graph vendor's own query checker (its parser and semantic checks),
run on node over a list of query texts.

The checker lives beside the repository, read-only, as a folder with an
archived install; it is copied into the ignored build tree and unpacked
there once, and used again while its source is unchanged.
"""

import hashlib
import json
import shutil
import subprocess
import tarfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SOURCE = ROOT.parent / "shared" / "tools" / "cypher-lint"
COPY = ROOT / "build" / "cypher-lint"
STAMP = ".source.sha256"


def node_program():
    return shutil.which("node")


def prepared_checker():
    """The folder holding lint.mjs and its unpacked node_modules."""
    if not (SOURCE / "lint.mjs").is_file():
        raise FileNotFoundError(f"the query checker is missing: {SOURCE}")
    files = sorted(path for path in SOURCE.iterdir() if path.is_file())
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.name.encode() + b"\0" + path.read_bytes() + b"\0")
    stamp = COPY / STAMP
    if stamp.is_file() and stamp.read_text() == digest.hexdigest() and (COPY / "node_modules").is_dir():
        return COPY
    shutil.rmtree(COPY, ignore_errors=True)
    COPY.mkdir(parents=True)
    for path in files:
        shutil.copyfile(path, COPY / path.name)
    with tarfile.open(COPY / "node_modules.tar.xz") as archive:
        archive.extractall(COPY, filter="data")
    # Written last, so that an unpacking cut short is done again next time.
    stamp.write_text(digest.hexdigest())
    return COPY


def check_queries(texts):
    """One result per text, in order: {"ok", "errors", "cypherVersion", ...}.

    A first line "SESSION SET QUERY LANGUAGE GQL", which the checker does
    not know, is read as "CYPHER 25", so GQL texts are checked as Cypher 25.
    """
    checker = prepared_checker()
    completed = subprocess.run(
        [node_program(), str(checker / "lint.mjs"), "--single-statement", "--gql-session-as-cypher25"],
        input=json.dumps(texts), capture_output=True, text=True, timeout=600, check=False,
    )
    # 0: every text passed, 1: some did not; anything else is the checker's own failure.
    if completed.returncode not in (0, 1):
        raise RuntimeError(f"the query checker failed with exit code {completed.returncode}: {completed.stderr}")
    results = [json.loads(line) for line in completed.stdout.splitlines() if line.strip()]
    if [result["index"] for result in results] != list(range(len(texts))):
        raise RuntimeError(f"the query checker answered {len(results)} of {len(texts)} texts: {completed.stderr}")
    return results
