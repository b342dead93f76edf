"""An OWL vocabulary in Turtle: classes with labels, comments, long and
multi-line literals, super classes, restrictions on blank nodes, unions as
collections, object and datatype properties with domain and range, and a
few individuals with numeric and boolean literals."""

from words import Words, write_until

HEAD = """\
@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix owl: <http://www.w3.org/2002/07/owl#> .
@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
@prefix dcterms: <http://purl.org/dc/terms/> .
@prefix skos: <http://www.w3.org/2004/02/skos/core#> .
PREFIX ex: <https://example.org/bench/vocab#>
@base <https://example.org/bench/> .

# A generated vocabulary for load benchmarks.
<vocab> a owl:Ontology ;
    rdfs:label "Benchmark vocabulary"@en ;
    owl:versionInfo "1.0.0" ;
    dcterms:license <https://creativecommons.org/publicdomain/zero/1.0/> ;
    dcterms:description \"\"\"A vocabulary written by a seeded generator.
It is shaped like a large published OWL ontology.\"\"\"@en .

"""

DATATYPES = ("xsd:string", "xsd:integer", "xsd:dateTime", "xsd:boolean", "xsd:decimal", "xsd:anyURI")


def literal(text):
    """`text` as a short Turtle string, with the escapes a writer uses."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def comment(words):
    """A comment literal; some quote a term and some spell a letter as a
    numeric escape."""
    text = words.prose(1, 1)
    if words.chance(0.1):
        text += f' Also called "{words.label()}".'
    written = literal(text)
    if words.chance(0.1):
        written = written.replace("é", "\\u00E9")
    return written


class Vocabulary:
    def __init__(self, seed):
        self.words = Words(seed)
        self.properties = 0

    def cls(self, i):
        return f"ex:Class{i:06d}"

    def prop(self, i):
        return f"ex:prop{i:06d}"

    def some_class(self, i):
        return self.cls(self.words.below(i) if i else 0)

    def class_block(self, i):
        w = self.words
        subject = self.cls(i)
        if w.chance(0.05):  # now and then the full IRI, as some writers do
            subject = f"<https://example.org/bench/vocab#Class{i:06d}>"
        lines = [f"{subject} a owl:Class ;",
                 f'    rdfs:label "{w.label().capitalize()}"@en ;']
        if w.chance(0.6):
            lines.append(f"    rdfs:comment {comment(w)}@en ;")
        if i:
            lines.append(f"    rdfs:subClassOf {self.some_class(i)} ;")
        if i and w.chance(0.15):
            lines.append(f"    rdfs:subClassOf {self.some_class(i)} ;")
        if w.chance(0.08):
            lines.append(f'    skos:definition """{w.prose(2, 4)}\n{w.prose(1, 3)}""" ;')
        if w.chance(0.1) and self.properties:
            lines.append("    rdfs:subClassOf [ a owl:Restriction ;")
            lines.append(f"        owl:onProperty {self.prop(w.below(self.properties))} ;")
            lines.append(f"        owl:someValuesFrom {self.some_class(i)} ] ;")
        if w.chance(0.05) and self.properties:
            lines.append(f"    rdfs:subClassOf [ a owl:Restriction ; owl:onProperty {self.prop(w.below(self.properties))} ;"
                         f' owl:maxCardinality "1"^^xsd:nonNegativeInteger ] ;')
        if w.chance(0.05) and i > 3:
            members = " ".join(self.some_class(i) for _ in range(w.below(4) + 2))
            lines.append(f"    owl:equivalentClass [ a owl:Class ; owl:unionOf ( {members} ) ] ;")
        if w.chance(0.03) and i:
            lines.append(f"    owl:disjointWith {self.some_class(i)} ;")
        if w.chance(0.1):
            lines.append(f'    skos:altLabel "{w.label()}"@en , "{w.label()}"@de ;')
        lines.append(f'    dcterms:created "20{w.below(25):02d}-0{w.below(9) + 1}-1{w.below(9)}"^^xsd:date .')
        return "\n".join(lines) + "\n\n"

    def property_block(self, i):
        w = self.words
        number = self.properties
        self.properties += 1
        if w.chance(0.6):
            lines = [f"{self.prop(number)} a owl:ObjectProperty ;",
                     f'    rdfs:label "has {w.label(1, 2)}"@en ;',
                     f"    rdfs:comment {literal(w.prose(1, 2))} ;",
                     f"    rdfs:domain {self.some_class(i)} ;",
                     f"    rdfs:range {self.some_class(i)} ;"]
            if number and w.chance(0.3):
                lines.append(f"    owl:inverseOf {self.prop(w.below(number))} ;")
            if number and w.chance(0.2):
                lines.append(f"    rdfs:subPropertyOf {self.prop(w.below(number))} ;")
        else:
            kinds = "owl:DatatypeProperty , owl:FunctionalProperty" if w.chance(0.3) else "owl:DatatypeProperty"
            lines = [f"{self.prop(number)} a {kinds} ;",
                     f'    rdfs:label "{w.label(1, 2)}"@en ;',
                     f"    rdfs:comment {literal(w.prose(1, 2))}@en ;"]
            if w.chance(0.1) and i > 2:
                lines.append(f"    rdfs:domain [ a owl:Class ; owl:unionOf ( {self.some_class(i)} {self.some_class(i)} ) ] ;")
            else:
                lines.append(f"    rdfs:domain {self.some_class(i)} ;")
            lines.append(f"    rdfs:range {w.pick(DATATYPES)} ;")
        lines.append(f'    skos:note "Written as property {number}." .')
        return "\n".join(lines) + "\n\n"

    def individual_block(self, i):
        w = self.words
        return (f"ex:item{i:06d} a {self.some_class(i)} , owl:NamedIndividual ;\n"
                f'    rdfs:label "{w.label()}" ;\n'
                f"    ex:rank {w.below(1000)} ;\n"
                f"    ex:score {w.below(100)}.{w.below(100):02d} ;\n"
                f"    ex:weight {w.below(9) + 1}.5e{w.below(6)} ;\n"
                f"    ex:active {w.pick(('true', 'false'))} ;\n"
                f"    ex:partOf _:group{w.below(50)} .\n\n")

    def block(self, i):
        text = self.class_block(i)
        if i % 3 == 0:
            text += self.property_block(i)
        if i % 25 == 0:
            text += self.individual_block(i)
        return text


def generate(path, target_bytes, seed):
    return write_until(path, HEAD, Vocabulary(seed).block, target_bytes)
