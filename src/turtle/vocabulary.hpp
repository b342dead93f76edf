// The IRIs that the reader itself writes.
#pragma once

#include <string_view>

namespace tarnquill::turtle::vocabulary {

// Each IRI is an inline constexpr view of a string literal, so it stays valid for the whole run
// and has one definition across translation units.
inline constexpr std::string_view rdf_type = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";
// Together with rest and nil, this spells out a collection as a chain of nodes that ends at nil.
inline constexpr std::string_view rdf_first = "http://www.w3.org/1999/02/22-rdf-syntax-ns#first";
inline constexpr std::string_view rdf_rest = "http://www.w3.org/1999/02/22-rdf-syntax-ns#rest";
inline constexpr std::string_view rdf_nil = "http://www.w3.org/1999/02/22-rdf-syntax-ns#nil";
// These are the datatypes given to bare numeric and boolean literals.
inline constexpr std::string_view xsd_integer = "http://www.w3.org/2001/XMLSchema#integer";
inline constexpr std::string_view xsd_decimal = "http://www.w3.org/2001/XMLSchema#decimal";
inline constexpr std::string_view xsd_double = "http://www.w3.org/2001/XMLSchema#double";
inline constexpr std::string_view xsd_boolean = "http://www.w3.org/2001/XMLSchema#boolean";

}  // namespace tarnquill::turtle::vocabulary
