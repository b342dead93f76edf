"""Intents, fixtures and checks shared by the test modules."""

# A small native ontology: a class hierarchy, one relationship and a few
# properties, enough for every intent the tests build.
ONTOLOGY_YAML = b"""\
namespaces:
  ex: http://example.org/
classes:
  - name: Person
  - name: Employee
    super_classes: [Person]
  - name: Company
relationships:
  - name: WORKS_AT
    from_class: Person
    to_class: Company
properties:
  - name: name
    owner_class: Person
    datatype: string
  - name: age
    owner_class: Person
    datatype: integer
  - name: title
    owner_class: Company
"""

ONTOLOGY_HINT = "test.tarnquill.yaml"


def node(class_name, alias):
    return {"class": class_name, "alias": alias}


def step(relationship, direction, class_name, alias, **hops):
    return {"relationship": relationship, "direction": direction, "to": node(class_name, alias), **hops}


def cond(alias, prop, op, value):
    return {"alias": alias, "property": prop, "op": op, "value": value}


def ret(alias, prop=None, aggregate=None, as_name=None):
    """A returned item with only the fields that are given."""
    item = {"alias": alias}
    for key, value in (("property", prop), ("aggregate", aggregate), ("as_name", as_name)):
        if value is not None:
            item[key] = value
    return item


def person_intent(**fields):
    """An intent binding p to Person and returning p, with extra fields."""
    intent = {"start": {"class": "Person", "alias": "p"}, "return": [{"alias": "p"}]}
    intent.update(fields)
    return intent


def filters_on_name(*values):
    return [{"alias": "p", "property": "name", "op": "eq", "value": value} for value in values]


def param_of(engine, value):
    """The parameter that a filter value becomes after the round trip
    through the intent conversion and back."""
    result = engine.build(person_intent(filter=filters_on_name(value)))
    return result["params"]["param_0"]


def is_internal_failure(exception):
    return (
        isinstance(exception, BaseException)
        and not isinstance(exception, Exception)
        and type(exception).__module__ == "tarnquill"
    )


def native_ontology(target_bytes):
    """A native YAML ontology of about `target_bytes`: classes with a super
    class and a description, relationships between them and properties."""
    parts = ["namespaces:\n  ex: http://example.org/\nclasses:\n"]
    size = 0
    count = 0
    while size < target_bytes // 2:
        entry = (f"  - name: Class{count:07d}\n    super_classes: [Class{count // 2:07d}]\n"
                 f"    description: the class numbered {count}\n")
        parts.append(entry)
        size += len(entry)
        count += 1
    parts.append("relationships:\n")
    for number in range(count // 2):
        entry = f"  - name: rel{number:07d}\n    from_class: Class{number:07d}\n    to_class: Class{number + 1:07d}\n"
        parts.append(entry)
        size += len(entry)
    parts.append("properties:\n")
    number = 0
    while size < target_bytes:
        entry = f"  - name: prop{number:07d}\n    owner_class: Class{number % count:07d}\n    datatype: integer\n"
        parts.append(entry)
        size += len(entry)
        number += 1
    return "".join(parts).encode()


def under_address_sanitizer():
    """Whether the process runs with AddressSanitizer's runtime loaded (a
    sanitizer build of the module, preloaded)."""
    with open("/proc/self/maps") as maps:
        return any("libasan" in line or "asan_rt" in line for line in maps)
