"""One graph engine in a process of its own, answering queries on a pipe.

    python engine_worker.py kuzu
    python engine_worker.py grafeo
    python engine_worker.py falkordb SOCKET

Two embedded engines built on related code can crash when they share a
process, and a crash must cost one case, not the run; so each engine lives
in its own worker. The worker loads the graph of engine_graph.py, writes
{"ready": true} (or {"error": text}) as one JSON line, then answers each
request line {"query": text, "params": {...}, "mode": "cypher"|"gql"} with
{"columns": [...], "rows": [[...], ...]} or, when the engine refuses the
query, {"error": text}. Nodes come back as {"node": key}; the mode matters
only to an engine with more than one query language.
"""

import json
import sys

from engine_graph import load_statements, table_statements


class Kuzu:
    def __init__(self):
        import kuzu

        self.connection = kuzu.Connection(kuzu.Database(":memory:"))
        for statement in table_statements():
            self.connection.execute(statement)

    def run(self, query, params, mode):
        result = self.connection.execute(query, params)
        rows = []
        while result.has_next():
            rows.append(result.get_next())
        return result.get_column_names(), rows

    @staticmethod
    def node_key(value):
        is_node = isinstance(value, dict) and "_label" in value and "_id" in value
        return value["key"] if is_node else None


class Grafeo:
    def __init__(self):
        import grafeo

        self.db = grafeo.GrafeoDB()

    def run(self, query, params, mode):
        execute = self.db.execute if mode == "gql" else self.db.execute_cypher
        result = execute(query, params)
        columns = list(result.columns)
        return columns, [[row[column] for column in columns] for row in result]

    @staticmethod
    def node_key(value):
        is_node = isinstance(value, dict) and "_labels" in value and "_id" in value
        return value["key"] if is_node else None


class FalkorDB:
    def __init__(self, socket_path):
        import falkordb

        self.node_type = falkordb.Node
        client = falkordb.FalkorDB(unix_socket_path=socket_path)
        # A worker started again after a crash finds the graph it loaded.
        if "people" in client.list_graphs():
            client.select_graph("people").delete()
        self.graph = client.select_graph("people")

    def run(self, query, params, mode):
        result = self.graph.query(query, params)
        return [name for _, name in result.header], result.result_set

    def node_key(self, value):
        return value.properties["key"] if isinstance(value, self.node_type) else None


def plain(engine, value):
    """A result value as JSON: nodes by their key, lists element by element."""
    key = engine.node_key(value)
    if key is not None:
        return {"node": key}
    if isinstance(value, (list, tuple)):
        return [plain(engine, item) for item in value]
    return value


def open_engine(argv):
    name = argv[1]
    if name == "kuzu":
        return Kuzu()
    if name == "grafeo":
        return Grafeo()
    if name == "falkordb":
        return FalkorDB(argv[2])
    raise SystemExit(f"unknown engine {name}")


def answer(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def main(argv):
    try:
        engine = open_engine(argv)
        for statement, params in load_statements():
            engine.run(statement, params, "cypher")
    except Exception as error:  # the engine's own exception types vary
        answer({"error": f"{type(error).__name__}: {error}"})
        return 1
    answer({"ready": True})
    for line in sys.stdin:
        request = json.loads(line)
        try:
            columns, rows = engine.run(request["query"], request["params"], request["mode"])
            answer({"columns": columns, "rows": [[plain(engine, value) for value in row] for row in rows]})
        except Exception as error:
            answer({"error": str(error)})
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
