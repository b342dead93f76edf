"""Writes every benchmark input into one folder, with a manifest.json that
names them. The inputs are seeded, so the same sources give the same bytes;
a folder whose manifest was written by the same generator sources at the
same scale is left as it is.

    python generate.py FOLDER [SCALE]

SCALE (default 1) multiplies the sizes of the load documents, for a quick
trial of the benchmark; the chain sizes of the build table stay fixed.
"""

import hashlib
import json
import sys
from pathlib import Path

import generate_chain
import generate_obo
import generate_turtle
import generate_yaml

HERE = Path(__file__).resolve().parent
SEED = 20240601
MB = 1_000_000
TURTLE_BYTES = 40 * MB
YAML_BYTES = 30 * MB
OBO_TERMS = 50_000
CHAIN_SIZES = (10, 1_000, 10_000, 100_000)


def signature(scale):
    digest = hashlib.sha256(repr(scale).encode())
    for source in sorted(HERE.glob("generate*.py")) + [HERE / "words.py"]:
        digest.update(source.read_bytes())
    return digest.hexdigest()


def generate(folder, scale):
    folder.mkdir(parents=True, exist_ok=True)
    documents = {
        "turtle": folder / "vocabulary.ttl",
        "native_yaml": folder / "ontology.tarnquill.yaml",
        "linkml": folder / "schema.linkml.yaml",
        "obo": folder / "terms.obo",
    }
    generate_turtle.generate(documents["turtle"], int(TURTLE_BYTES * scale), SEED + 1)
    generate_yaml.native(documents["native_yaml"], int(YAML_BYTES * scale), SEED + 2)
    generate_yaml.linkml(documents["linkml"], int(YAML_BYTES * scale), SEED + 3)
    generate_obo.generate(documents["obo"], max(1, int(OBO_TERMS * scale)), SEED + 4)
    chains = {}
    for size in CHAIN_SIZES:
        path = folder / f"chain-{size}.tarnquill.yaml"
        chains[str(size)] = {"path": str(path), "last_class": generate_chain.generate(path, size)}
    return {"documents": {name: str(path) for name, path in documents.items()}, "chains": chains}


def ensure(folder, scale=1.0):
    """The manifest of `folder`, generating the inputs first when needed."""
    manifest_path = folder / "manifest.json"
    wanted = signature(scale)
    if manifest_path.exists():
        manifest = json.loads(manifest_path.read_text(encoding="utf-8"))
        paths = list(manifest["documents"].values()) + [chain["path"] for chain in manifest["chains"].values()]
        if manifest.get("signature") == wanted and all(Path(path).exists() for path in paths):
            return manifest
    manifest = generate(folder, scale)
    manifest["signature"] = wanted
    manifest_path.write_text(json.dumps(manifest, indent=2) + "\n", encoding="utf-8")
    return manifest


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(f"usage: {argv[0]} FOLDER [SCALE]")
    ensure(Path(argv[1]).resolve(), float(argv[2]) if len(argv) == 3 else 1.0)


if __name__ == "__main__":
    main(sys.argv)
