"""An OBO file shaped like a large published ontology: a header, many
[Term] stanzas with definitions, synonyms, cross references, is_a and
relationship lines (some obsolete terms among them), and the [Typedef]
stanzas of the relationship types at the end, where such files keep them."""

from words import Words

RELATIONS = (
    ("part_of", "part of", "BFO:0000050", True),
    ("has_part", "has part", "BFO:0000051", True),
    ("regulates", "regulates", "RO:0002211", False),
    ("negatively_regulates", "negatively regulates", "RO:0002212", False),
    ("positively_regulates", "positively regulates", "RO:0002213", False),
    ("occurs_in", "occurs in", "BFO:0000066", False),
)
NAMESPACES = ("biological_process", "molecular_function", "cellular_component")
SCOPES = ("EXACT", "RELATED", "NARROW", "BROAD")

HEAD = """\
format-version: 1.2
data-version: releases/2024-06-01
date: 01:06:2024 12:00
saved-by: bench
auto-generated-by: generate_obo.py
subsetdef: bench_slim "A slim of the benchmark ontology"
subsetdef: bench_flybase "FlyBase slim"
synonymtypedef: systematic_synonym "Systematic synonym" EXACT
default-namespace: biological_process
remark: A generated ontology for load benchmarks.
ontology: bench
property_value: http://purl.org/dc/terms/license http://creativecommons.org/licenses/by/4.0/

"""


def term_id(i):
    return f"BENCH:{i:07d}"


def obo_text(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def term(words, names, i):
    lines = ["[Term]", f"id: {term_id(i)}", f"name: {names[i]}", f"namespace: {words.pick(NAMESPACES)}"]
    if words.chance(0.05):
        lines.append(f"alt_id: {term_id(9_000_000 + i)}")
    refs = ", ".join(f"PMID:{words.below(40_000_000)}" for _ in range(words.below(3) + 1))
    lines.append(f'def: "{obo_text(words.prose(1, 3))}" [{refs}]')
    if words.chance(0.2):
        lines.append("subset: bench_slim")
    for _ in range(words.below(4)):
        lines.append(f'synonym: "{obo_text(words.label(2, 5))}" {words.pick(SCOPES)} []')
    if words.chance(0.3):
        lines.append(f"xref: Wikipedia:{words.label(1, 1).capitalize()}_{i}")
    if words.chance(0.03) and i:
        lines.append("is_obsolete: true")
        lines.append(f"replaced_by: {term_id(words.below(i))}")
    elif i:
        for _ in range(1 + (words.below(4) == 0)):
            parent = words.below(i)
            lines.append(f"is_a: {term_id(parent)} ! {names[parent]}")
        for _ in range(words.below(3)):
            target = words.below(i)
            lines.append(f"relationship: {words.pick(RELATIONS)[0]} {term_id(target)} ! {names[target]}")
    if words.chance(0.2):
        lines.append(f"comment: {words.prose(1, 2)}")
    lines.append(f"created_by: curator{words.below(40)}")
    lines.append(f"creation_date: 20{words.below(24):02d}-0{words.below(9) + 1}-1{words.below(9)}T12:00:00Z")
    return "\n".join(lines) + "\n\n"


def typedef(identifier, name, xref, transitive):
    lines = ["[Typedef]", f"id: {identifier}", f"name: {name}", "namespace: external", f"xref: {xref}"]
    if transitive:
        lines.append("is_transitive: true")
    return "\n".join(lines) + "\n\n"


def generate(path, terms, seed):
    words = Words(seed)
    names = [f"{words.label(2, 5)} {i}" for i in range(terms)]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(HEAD)
        for i in range(terms):
            out.write(term(words, names, i))
        for relation in RELATIONS:
            out.write(typedef(*relation))
    return terms
