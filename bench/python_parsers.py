"""Runs one reference parser from PyPI once over one file and prints a JSON
line in the form of tarnquill_bench_load's: the input's size, the seconds
of the parse and what it read. The file is read whole before the clock
starts; the peak memory of the run is taken by the parent.

    python python_parsers.py {pyoxigraph,rapidyaml,fastobo} FILE
"""

import json
import sys
import time


def pyoxigraph_parse(content):
    import pyoxigraph

    triples = sum(1 for _ in pyoxigraph.parse(content, pyoxigraph.RdfFormat.TURTLE))
    return f"triples={triples}"


def rapidyaml_tree(content):
    import ryml

    tree = ryml.parse_in_arena(content)
    return f"nodes={tree.size()}"


def fastobo_single_thread(content):
    import fastobo

    # Decoding belongs to the parse: the project's loader checks the bytes
    # as UTF-8 too. One thread, as the project's loader uses.
    document = fastobo.loads(content.decode("utf-8"), threads=1)
    return f"frames={len(document)}"


PARSERS = {"pyoxigraph": pyoxigraph_parse, "rapidyaml": rapidyaml_tree, "fastobo": fastobo_single_thread}
MODULES = {"pyoxigraph": "pyoxigraph", "rapidyaml": "ryml", "fastobo": "fastobo"}


def main(argv):
    if len(argv) != 3 or argv[1] not in PARSERS:
        sys.exit(f"usage: {argv[0]} {{{','.join(PARSERS)}}} FILE")
    name, path = argv[1], argv[2]
    __import__(MODULES[name])  # the import is not part of the parse
    with open(path, "rb") as handle:
        content = handle.read()
    started = time.perf_counter()
    read = PARSERS[name](content)
    seconds = time.perf_counter() - started
    print(json.dumps({"entry": name, "bytes": len(content), "seconds": seconds, "read": read}))


if __name__ == "__main__":
    main(sys.argv)
