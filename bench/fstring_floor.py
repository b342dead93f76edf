"""Plain Python that writes the query text and parameters of an intent dict,
checking nothing, as yardsticks for `Engine.build`.

`floor_query` is the floor: one f-string for the shape of the benchmark's
intent (a start node, one step, two filters, a node and a named property
returned, a limit), every name and value read from the dict. `write_query`
is what a plain Python writer for any dict intent costs: start, traverse
with hop bounds, filter, return with aggregates and output names,
order_by, skip, limit and optional. Both quote names as the query text
does and know the three dialects; the benchmark compares their output
with `build`'s before it times any of them."""

# The first line of each dialect and the keyword that opens its conditions.
_DIALECT_WORDS = {
    "cypher25": ("CYPHER 25", "FILTER"),
    "cypher5": ("CYPHER 5", "WHERE"),
    "gql": ("SESSION SET QUERY LANGUAGE GQL", "FILTER"),
}
_OPERATORS = {"eq": "=", "neq": "<>", "lt": "<", "lte": "<=", "gt": ">", "gte": ">=", "in": "IN",
              "contains": "CONTAINS"}


def _name(text):
    # An ASCII identifier is exactly a letter or "_" followed by letters,
    # digits or "_": the names that stand without backticks.
    if (text.isascii() and text.isidentifier()) or not text:
        return text
    return "`" + text.replace("`", "``") + "`"


def floor_query(intent, dialect="cypher25"):
    """{"query": text, "params": {...}} for the benchmark's intent shape."""
    first_line, filter_keyword = _DIALECT_WORDS[dialect]
    start = intent["start"]
    step = intent["traverse"][0]
    to = step["to"]
    first, second = intent["filter"]
    node, named = intent["return"]
    return {
        "query": f"{first_line}\n"
                 f"MATCH ({_name(start['alias'])}:{_name(start['class'])})"
                 f"-[:{_name(step['relationship'])}]->({_name(to['alias'])}:{_name(to['class'])})\n"
                 f"{filter_keyword} {_name(first['alias'])}.{_name(first['property'])} {_OPERATORS[first['op']]} $param_0"
                 f" AND {_name(second['alias'])}.{_name(second['property'])} {_OPERATORS[second['op']]} $param_1\n"
                 f"RETURN {_name(node['alias'])}, {_name(named['alias'])}.{_name(named['property'])}"
                 f" AS {_name(named['as_name'])}\n"
                 f"LIMIT {intent['limit']}",
        "params": {"param_0": first["value"], "param_1": second["value"]},
    }


def _node(ref):
    return f"({_name(ref['alias'])}:{_name(ref['class'])})"


def _hops(step):
    low = step.get("min_hops")
    high = step.get("max_hops")
    if (low is None and high is None) or (low == 1 and high == 1):
        return ""
    return f"*{'' if low is None else low}..{'' if high is None else high}"


def _step(step):
    direction = step["direction"]
    opening = "<-[:" if direction == "in" else "-[:"
    closing = "]->" if direction == "out" else "]-"
    return f"{opening}{_name(step['relationship'])}{_hops(step)}{closing}{_node(step['to'])}"


def _projection(item):
    alias = _name(item["alias"])
    prop = item.get("property")
    target = f"{alias}.{_name(prop)}" if prop is not None else alias
    aggregate = item.get("aggregate")
    if aggregate is not None:
        target = f"{aggregate}({target})"
    as_name = item.get("as_name")
    return target if as_name is None else f"{target} AS {_name(as_name)}"


def write_query(intent, dialect="cypher25"):
    """{"query": text, "params": {...}} for a valid intent dict."""
    first_line, filter_keyword = _DIALECT_WORDS[dialect]
    match = "OPTIONAL MATCH " if intent.get("optional") else "MATCH "
    path = _node(intent["start"]) + "".join(_step(step) for step in intent.get("traverse", ()))
    lines = [first_line, match + path]
    filters = intent.get("filter", ())
    if filters:
        conditions = " AND ".join(
            f"{_name(f['alias'])}.{_name(f['property'])} {_OPERATORS[f['op']]} $param_{i}"
            for i, f in enumerate(filters))
        lines.append(f"{filter_keyword} {conditions}")
    lines.append("RETURN " + ", ".join(_projection(item) for item in intent["return"]))
    order = intent.get("order_by")
    if order is not None:
        prop = order.get("property")
        key = _name(order["alias"]) if prop is None else f"{_name(order['alias'])}.{_name(prop)}"
        lines.append(f"ORDER BY {key} {'DESC' if order.get('descending') else 'ASC'}")
    if intent.get("skip") is not None:
        lines.append(f"SKIP {intent['skip']}")
    if intent.get("limit") is not None:
        lines.append(f"LIMIT {intent['limit']}")
    params = {f"param_{i}": f["value"] for i, f in enumerate(filters)}
    if len(params) > 10:  # from param_10 on, counting order is no longer name order
        params = dict(sorted(params.items()))
    return {"query": "\n".join(lines), "params": params}
