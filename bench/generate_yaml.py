"""Native YAML and LinkML documents of many classes, with descriptions in
plain, quoted, folded and literal form, super classes in flow and block
lists, properties, relationships and the unknown keys real documents
carry. Each writer fills its sections side by side until the document
reaches the wanted size, then writes them in document order."""

from words import Words

NATIVE_DATATYPES = ("string", "integer", "Integer", "float", "boolean", "date", "datetime", "iri", "text")
DIRECTIONS = (None, None, "out", "in", "both")
LINKML_RANGES = ("string", "integer", "float", "boolean", "date", "datetime", "uri", "curie")


def description(words, indent):
    """A description value in one of the scalar styles, `indent` being the
    indentation of its key."""
    style = words.below(10)
    pad = " " * (indent + 2)
    if style < 4:
        return " " + words.prose(1, 2) + "\n"
    if style < 6:
        text = words.prose(1, 2).replace('"', "'")
        return f' "{text} \\u00e9\\t(quoted)"\n'
    if style < 8:
        return f" >\n{pad}{words.prose(1, 2)}\n{pad}{words.prose(1, 2)}\n"
    return f" |\n{pad}{words.prose(1, 1)}\n{pad}  {words.prose(1, 1)}\n{pad}{words.prose(1, 1)}\n"


def super_list(names):
    if len(names) == 1 and names[0].isidentifier():
        return f"    super_classes: [{names[0]}]\n"
    return "    super_classes:\n" + "".join(f"      - {name}\n" for name in names)


def class_name(i):
    return f"Class{i:06d}"


class Sections:
    """The document's top-level lists, in document order, growing together
    while the total size is kept."""

    def __init__(self, names):
        self.parts = {name: [] for name in names}
        self.size = 0

    def add(self, name, text):
        self.parts[name].append(text)
        self.size += len(text.encode())

    def write(self, path, head):
        """Writes `head`, then each section under its name as a key."""
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(head)
            for name, parts in self.parts.items():
                out.write(f"{name}:\n")
                out.writelines(parts)


def native(path, target_bytes, seed):
    w = Words(seed)
    sections = Sections(("classes", "relationships", "properties"))
    i = 0
    while sections.size < target_bytes:
        name = class_name(i)
        written = f"'{name}'" if w.chance(0.05) else name
        text = f"  - name: {written}\n"
        if w.chance(0.3):
            text += f"    label: {w.label()}\n"
        if i:
            text += super_list([class_name(w.below(i)) for _ in range(1 + (w.below(10) == 0))])
        if w.chance(0.8):
            text += "    description:" + description(w, 4)
        sections.add("classes", text)

        if i and w.chance(0.7):
            direction = w.pick(DIRECTIONS)
            text = (f"  - name: REL_{i:06d}\n"
                    f"    from_class: {name}\n"
                    f"    to_class: {class_name(w.below(i))}\n")
            if direction:
                text += f"    direction: {direction}\n"
            sections.add("relationships", text)

        for number in range(w.below(3) + 1):
            text = (f"  - name: {w.label(1, 1)}_{number}\n"
                    f"    owner_class: {name}\n"
                    f"    datatype: {w.pick(NATIVE_DATATYPES)}\n")
            if w.chance(0.3):
                text += f"    required: {w.pick(('true', 'True', 'false'))}\n"
            if w.chance(0.2):
                text += "    unique: true\n"
            sections.add("properties", text)
        i += 1

    sections.write(path, "# A generated ontology for load benchmarks.\n"
                         "version: 3\n"
                         "title: \"Benchmark ontology\"\n"
                         "namespaces:\n"
                         "  ex: https://example.org/bench#\n"
                         "  schema: https://schema.org/\n"
                         "  dcterms: http://purl.org/dc/terms/\n")
    return i


def linkml(path, target_bytes, seed):
    w = Words(seed)
    sections = Sections(("classes", "slots"))
    i = 0
    while sections.size < target_bytes:
        name = class_name(i)
        text = f"  {name}:\n"
        if w.chance(0.8):
            text += "    description:" + description(w, 4)
        if i:
            text += f"    is_a: {class_name(w.below(i))}\n"
        text += f"    class_uri: bench:{name}\n"
        if w.chance(0.2):
            text += f"    aliases: [{w.label(1, 2)}, {w.label(1, 2)}]\n"
        slots = [f"slot_{i:06d}"] + [f"slot_{w.below(i):06d}" for _ in range(w.below(4) if i else 0)]
        text += "    slots:\n" + "".join(f"      - {slot}\n" for slot in slots)
        if w.chance(0.1):
            text += f"    slot_usage:\n      {slots[0]}:\n        required: true\n"
        sections.add("classes", text)

        text = f"  slot_{i:06d}:\n"
        if w.chance(0.6):
            text += "    description:" + description(w, 4)
        if w.chance(0.4):
            text += f"    range: {class_name(w.below(i + 1))}\n"
        elif w.chance(0.95):
            text += f"    range: {w.pick(LINKML_RANGES)}\n"
        if w.chance(0.3):
            text += f"    required: {w.pick(('true', 'false'))}\n"
        if w.chance(0.3):
            text += f"    multivalued: {w.pick(('true', 'false'))}\n"
        text += f"    slot_uri: bench:slot{i:06d}\n"
        if w.chance(0.1):
            text += f"    examples:\n      - value: \"{w.label()}\"\n"
        sections.add("slots", text)
        i += 1

    sections.write(path, "id: https://example.org/bench/schema\n"
                         "name: bench_schema\n"
                         "linkml_version: 1.7.0\n"
                         "description: A generated schema for load benchmarks.\n"
                         "license: https://creativecommons.org/publicdomain/zero/1.0/\n"
                         "prefixes:\n"
                         "  linkml: https://w3id.org/linkml/\n"
                         "  bench: https://example.org/bench/\n"
                         "  schema: http://schema.org/\n"
                         "default_prefix: bench\n"
                         "default_range: string\n"
                         "imports:\n"
                         "  - linkml:types\n")
    return i
