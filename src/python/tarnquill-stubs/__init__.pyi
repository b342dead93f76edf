# Types of the tarnquill extension module for type checkers.
#
# Only PyEngine (also bound as Engine) exists at run time. The other names
# describe the values that go into and come out of the engine; import them
# under `if typing.TYPE_CHECKING:`. The intent records describe the object
# form, as the intent's JSON Schema does; the array form is accepted as a
# list or tuple of the fields in their order.

from collections.abc import Sequence
from typing import Any, Literal, NotRequired, SupportsFloat, SupportsIndex, TypeAlias, TypedDict, final

__all__ = ["PyEngine", "Engine"]

# Results: what the engine hands back, after its conversion of JSON values.
JsonValue: TypeAlias = None | bool | int | float | str | list[JsonValue] | dict[str, JsonValue]

# What a filter value may hold: None, str, bool, anything with __index__
# (an int within 64 bits) or __float__ (a float, a Decimal, a big int), a
# sequence (list, tuple, bytes, range) of such values, or a dict with str
# keys.
IntentValue: TypeAlias = None | str | SupportsIndex | SupportsFloat | Sequence[IntentValue] | dict[str, Any]

Dialect: TypeAlias = Literal["cypher25", "cypher5", "gql"]
Direction: TypeAlias = Literal["out", "in", "both"]
FilterOp: TypeAlias = Literal["eq", "neq", "lt", "lte", "gt", "gte", "in", "contains"]
AggregateFn: TypeAlias = Literal["count", "collect"]
Datatype: TypeAlias = Literal["string", "integer", "float", "boolean", "date", "datetime", "iri"]
ConstraintKind: TypeAlias = Literal["min_count", "max_count", "datatype", "pattern", "in"]
SourceFormat: TypeAlias = Literal["native_yaml", "linkml", "obo", "turtle_owl", "jsonld", "shacl", "skos"]

# The intent. A field whose value may be None reads None as absent.

# "class" is a keyword, hence the functional form.
NodeRef = TypedDict("NodeRef", {"class": str, "alias": str})

class TraverseStep(TypedDict):
    relationship: str
    direction: Direction
    to: NodeRef
    min_hops: NotRequired[int | None]
    max_hops: NotRequired[int | None]

class FilterExpr(TypedDict):
    alias: str
    property: str
    op: FilterOp
    value: IntentValue

class ReturnItem(TypedDict):
    alias: str
    property: NotRequired[str | None]
    aggregate: NotRequired[AggregateFn | None]
    as_name: NotRequired[str | None]

class OrderBy(TypedDict):
    alias: str
    property: NotRequired[str | None]
    descending: NotRequired[bool]

# "return" is a keyword, hence the functional form.
Intent = TypedDict(
    "Intent",
    {
        "start": NodeRef,
        "traverse": NotRequired[Sequence[TraverseStep]],
        "filter": NotRequired[Sequence[FilterExpr]],
        "return": Sequence[ReturnItem],
        "order_by": NotRequired[OrderBy | None],
        "limit": NotRequired[int | None],
        "skip": NotRequired[int | None],
        "optional": NotRequired[bool],
    },
)

# The intent in the array form: its fields in declaration order.
IntentArray: TypeAlias = list[Any] | tuple[Any, ...]

class BuildResult(TypedDict):
    query: str
    params: dict[str, JsonValue]

# The ontology's JSON form. Keys that hold no value are left out.

class OntologyClassJson(TypedDict):
    name: str
    iri: NotRequired[str]
    super_classes: NotRequired[list[str]]
    description: NotRequired[str]

class RelationshipJson(TypedDict):
    name: str
    iri: NotRequired[str]
    from_class: NotRequired[str]
    to_class: NotRequired[str]
    direction: Direction

class PropertyJson(TypedDict):
    name: str
    iri: NotRequired[str]
    owner_class: str
    datatype: Datatype
    required: bool
    unique: bool

class ConstraintJson(TypedDict):
    kind: ConstraintKind
    target_class: str
    property: NotRequired[str]
    value: NotRequired[JsonValue]

class SourceJson(TypedDict, total=False):
    format: SourceFormat
    uri: str
    version: str

class OntologyJson(TypedDict):
    classes: list[OntologyClassJson]
    constraints: list[ConstraintJson]
    namespaces: dict[str, str]
    properties: list[PropertyJson]
    relationships: list[RelationshipJson]
    source: SourceJson

# An engine holds one loaded ontology; only load and from_bytes make one.
# The signatures are those the module reports, `self` positional-only.
@final
class PyEngine:
    @staticmethod
    def load(path: str) -> PyEngine: ...
    @staticmethod
    def from_bytes(data: bytes, path_hint: str | None = None) -> PyEngine: ...
    def intent_json_schema(self, /) -> dict[str, JsonValue]: ...
    def build(self, /, intent: Intent | IntentArray, dialect: Dialect | None = None) -> BuildResult: ...
    def ontology_json(self, /) -> OntologyJson: ...

Engine = PyEngine
