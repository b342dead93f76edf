"""The native YAML ontologies of the build benchmark: Person and Company,
the relationship WORKS_AT between them, one filterable property on each,
and then a chain of extra classes listed one after another below them.

Every class of the chain is a direct sub class of Person, so the chain's
last class, listed at the very end of the document, is as valid a start
for Person -[WORKS_AT]-> Company as Person itself, and its ancestry is just
as shallow (itself, then Person). Starting there puts the start class at
the far end of every list a lookup could scan, while the depth of the
hierarchy stays the same for every size of chain."""

HEAD = """\
namespaces:
  ex: https://example.org/chain#
classes:
  - name: Person
    description: A human being.
  - name: Company
    description: An organisation that employs people.
"""

TAIL = """\
relationships:
  - name: WORKS_AT
    from_class: Person
    to_class: Company
properties:
  - name: age
    owner_class: Person
    datatype: integer
  - name: name
    owner_class: Company
    datatype: string
"""


def chain_class(i):
    return f"Link{i:06d}"


def generate(path, extra_classes):
    """Writes the ontology with `extra_classes` classes in the chain and
    returns the name of the chain's last class."""
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(HEAD)
        for i in range(1, extra_classes + 1):
            out.write(f"  - name: {chain_class(i)}\n    super_classes: [Person]\n")
        out.write(TAIL)
    return chain_class(extra_classes)
