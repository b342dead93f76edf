// Statements, triples and the nested constructions: collections,
// blank-node property lists and quoted triples.
//
// Blank-node property lists and quoted triples recurse, bounded by the
// nesting limit. Collections never recurse: nested lists are kept on an
// explicit stack, so no document can exhaust the call stack.
#include "turtle/parser.hpp"

#include "text/byte_order_mark.hpp"
#include "text/format.hpp"
#include "turtle/iri_check.hpp"
#include "turtle/messages.hpp"
#include "turtle/reader.hpp"
#include "turtle/vocabulary.hpp"

namespace tarnquill::turtle {

// Used only after PREFIX and BASE, which must be followed by one of these four bytes (BASE also by
// '<').
static bool is_whitespace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether an "@word" keyword ends before `next`: a letter, digit or '-'
// would make it a longer word (such as "@prefixes"), which is no keyword.
static bool ends_keyword(int next) {
    // At the end of the document next is -1, which also counts as ending the keyword.
    return !((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') ||
             next == '-');
}

static void set_iri(Term& term, std::string_view iri) {
    reset(term, TermKind::Iri);
    term.value.assign(iri);
}

static void set_blank(Term& term, std::string_view id) {
    reset(term, TermKind::BlankNode);
    term.value.assign(id);
}

// on_triple_ is held by reference, so the handler must outlive the reader; parse_turtle keeps both
// alive for one call.
Reader::Reader(std::string_view document, const TripleHandler& on_triple)
    : source_(document), on_triple_(on_triple) {}

Reader::Result Reader::set_base(std::string_view base_iri) {
    // The given base is resolved with no base of its own; on success it replaces base_, on failure
    // base_ is left as it was.
    std::string resolved;
    if (auto checked = resolve_iri(base_iri, std::nullopt, resolved); !checked)
        return fail(text::fill(messages::invalid_iri, {base_iri, checked.error()}));
    base_ = std::move(resolved);
    return {};
}

Reader::Result Reader::read_document() {
    while (true) {
        // An empty document, or one holding only whitespace and comments, ends here with no
        // triples and no error.
        skip_whitespace();
        if (source_.at_end()) return {};
        if (auto read = read_statement(); !read) return read;
    }
}

void Reader::emit(const Term& subject, const Term& predicate, const Term& object) {
    // Every triple passes through here; the handler sees pooled terms that are reused right after
    // it returns.
    on_triple_(subject, predicate, object);
}

std::unexpected<ParseError> Reader::fail(std::string message) const {
    return fail_at(source_.position(), std::move(message));
}

std::unexpected<ParseError> Reader::fail_at(Position where, std::string message) const {
    return std::unexpected(ParseError{std::move(message), where.line, where.column});
}

Reader::Result Reader::expect(char c) {
    // peek gives 0 to 255 or -1, so c is compared as an unsigned byte; a char above 127 would
    // otherwise never match.
    if (source_.peek() != static_cast<unsigned char>(c)) return fail_unexpected();
    source_.advance();
    return {};
}

// statement ::= directive | triples '.'
Reader::Result Reader::read_statement() {
    // The @ forms need the final '.', the PREFIX and BASE forms below do not; ends_keyword stops
    // @prefixes from being taken for @prefix.
    if (source_.starts_with("@prefix") && ends_keyword(source_.peek_at(7))) {
        source_.advance(7);
        if (auto read = read_prefix_body(); !read) return read;
        skip_whitespace();
        return expect('.');
    }
    if (source_.starts_with("@base") && ends_keyword(source_.peek_at(5))) {
        source_.advance(5);
        if (auto read = read_base_body(); !read) return read;
        skip_whitespace();
        return expect('.');
    }
    // Matched without case, so prefix and Prefix also work; whitespace must follow the keyword, so
    // PREFIXex: is read as triples instead.
    if (source_.starts_with_ignoring_case("PREFIX") && is_whitespace(source_.peek_at(6))) {
        source_.advance(6);
        return read_prefix_body();
    }
    if (source_.starts_with_ignoring_case("BASE") && (is_whitespace(source_.peek_at(4)) || source_.peek_at(4) == '<')) {
        source_.advance(4);
        return read_base_body();
    }
    if (auto read = read_triples(); !read) return read;
    skip_whitespace();
    return expect('.');
}

Reader::Result Reader::read_prefix_body() {
    skip_whitespace();
    std::string prefix;
    if (source_.peek() != ':') {
        if (auto read = read_pn_prefix(prefix); !read) return read;
    }
    if (auto read = expect(':'); !read) return read;
    skip_whitespace();
    if (source_.peek() != '<') return fail_unexpected();
    std::string iri;
    if (auto read = read_iriref(iri); !read) return read;
    // Redeclaring a prefix replaces its IRI for the rest of the document; names already read keep
    // the IRI they got.
    prefixes_.insert_or_assign(std::move(prefix), std::move(iri));
    return {};
}

Reader::Result Reader::read_base_body() {
    skip_whitespace();
    if (source_.peek() != '<') return fail_unexpected();
    std::string iri;
    if (auto read = read_iriref(iri); !read) return read;
    // The IRI was resolved against the old base inside read_iriref before it becomes the new one.
    base_ = std::move(iri);
    return {};
}

// triples ::= subject predicateObjectList | blankNodePropertyList predicateObjectList?
Reader::Result Reader::read_triples() {
    PooledTerm subject(pool_);
    // A subject starting with '[' may be ANON or a property list; only the property list may end
    // the statement without predicates, as in [ ex:p ex:o ] .
    if (source_.peek() == '[') {
        bool was_property_list = false;
        if (auto read = read_bracketed(*subject, was_property_list); !read) return read;
        skip_whitespace();
        if (was_property_list && source_.peek() == '.') return {};
    } else {
        if (auto read = read_subject(*subject); !read) return read;
        skip_whitespace();
    }
    return read_predicate_object_list(*subject);
}

// predicateObjectList ::= verb objectList (';' (verb objectList)?)*
Reader::Result Reader::read_predicate_object_list(const Term& subject) {
    PooledTerm verb(pool_);
    while (true) {
        if (auto read = read_verb(*verb); !read) return read;
        skip_whitespace();
        if (auto read = read_object_list(subject, *verb); !read) return read;
        skip_whitespace();
        // Several semicolons in a row are allowed, and a trailing one before '.', ']' or the end
        // is accepted, so ex:s ex:p ex:o ;; . gives one triple.
        if (source_.peek() != ';') return {};
        while (source_.peek() == ';') {
            source_.advance();
            skip_whitespace();
        }
        const int next = source_.peek();
        if (next == '.' || next == ']' || next == -1) return {};
    }
}

// objectList ::= object (',' object)*
Reader::Result Reader::read_object_list(const Term& subject, const Term& predicate) {
    PooledTerm object(pool_);
    while (true) {
        if (auto read = read_object(*object); !read) return read;
        // Each triple is emitted as soon as its object is read, so triples inside a nested
        // property list come first: ex:s ex:p [ ex:q ex:o ] emits the ex:q triple before the ex:p
        // one.
        emit(subject, predicate, *object);
        skip_whitespace();
        if (source_.peek() != ',') return {};
        source_.advance();
        skip_whitespace();
    }
}

// subject ::= iri | BlankNode | collection | quotedTriple; read_triples
// reads the bracketed forms itself.
Reader::Result Reader::read_subject(Term& out) {
    switch (source_.peek()) {
        case -1: return fail_unexpected();
        case '<': return source_.peek_at(1) == '<' ? read_quoted_triple(out) : read_iri(out);
        case '_': return read_blank_node_label(out);
        case '(': return read_collection(out);
        // A subject cannot be a literal, so true and false are not keywords here.
        default: return read_name_or_keyword(out, false);
    }
}

// verb ::= predicate | 'a'
Reader::Result Reader::read_verb(Term& out) {
    // 'a' is the rdf:type keyword unless the characters after it continue a prefixed name, as in
    // ab:x or a:x.
    if (source_.peek() == 'a' && !prefix_continues_at(1)) {
        source_.advance();
        set_iri(out, vocabulary::rdf_type);
        return {};
    }
    if (source_.peek() == '<') return read_iri(out);
    // Any other verb must be a prefixed name; a blank node or a literal fails inside
    // read_prefixed_name.
    reset(out, TermKind::Iri);
    return read_prefixed_name(out.value);
}

// object ::= iri | BlankNode | collection | blankNodePropertyList | literal | quotedTriple
Reader::Result Reader::read_object(Term& out) {
    const int c = source_.peek();
    switch (c) {
        case -1: return fail_unexpected();
        case '<': return source_.peek_at(1) == '<' ? read_quoted_triple(out) : read_iri(out);
        case '_': return read_blank_node_label(out);
        case '(': return read_collection(out);
        case '[': {
            bool was_property_list = false;
            return read_bracketed(out, was_property_list);
        }
        case '"':
        case '\'': return read_string_literal(out);
        case '+':
        case '-':
        // A number may open with a sign or a dot, as in -1 or .5.
        case '.': return read_number(out);
        default:
            if (c >= '0' && c <= '9') return read_number(out);
            return read_name_or_keyword(out, true);
    }
}

// blankNodePropertyList ::= '[' predicateObjectList ']', or ANON ::= '[' WS* ']'
Reader::Result Reader::read_bracketed(Term& out, bool& was_property_list) {
    const Position opening = source_.position();
    source_.advance();
    skip_whitespace();
    reset(out, TermKind::BlankNode);
    // [] is a fresh blank node with no triples and does not count toward the nesting limit.
    if (source_.peek() == ']') {
        source_.advance();
        new_blank_node(out.value);
        was_property_list = false;
        return {};
    }
    // The error points at the '[' that would open level 129, not at the cursor.
    if (depth_ >= messages::max_nesting)
        return fail_at(opening, text::fill(messages::too_deep, {std::to_string(messages::max_nesting)}));
    ++depth_;
    was_property_list = true;
    // The node is named before its contents are read, so its generated identifier is lower than
    // those of nodes nested inside.
    new_blank_node(out.value);
    if (auto read = read_predicate_object_list(out); !read) return read;
    skip_whitespace();
    if (auto read = expect(']'); !read) return read;
    --depth_;
    return {};
}

// Gives the innermost open collection a node for its next element, linked
// from the node of the element before.
void Reader::start_collection_element(std::size_t index) {
    // The first element's node becomes the head; each later node is linked from the previous one
    // by an rdf:rest triple, so a list's rest links appear as its elements are started.
    std::string node;
    new_blank_node(node);
    if (collections_[index].node.empty()) {
        collections_[index].head = node;
    } else {
        PooledTerm from(pool_);
        PooledTerm rest(pool_);
        PooledTerm to(pool_);
        set_blank(*from, collections_[index].node);
        set_iri(*rest, vocabulary::rdf_rest);
        set_blank(*to, node);
        emit(*from, *rest, *to);
    }
    collections_[index].node = std::move(node);
}

// collection ::= '(' object* ')'
Reader::Result Reader::read_collection(Term& out) {
    // bottom is the stack size on entry; collections_ may already hold lists of an outer
    // read_collection reached through a property list or quoted triple, and this call returns once
    // it is back at that size.
    const std::size_t bottom = collections_.size();
    collections_.emplace_back();
    source_.advance();
    skip_whitespace();

    PooledTerm element(pool_);
    PooledTerm node(pool_);
    PooledTerm predicate(pool_);
    while (true) {
        const std::size_t top = collections_.size() - 1;
        const int c = source_.peek();
        if (c == -1) return fail_unexpected();
        // A nested '(' does not recurse: it starts an element of the enclosing list and pushes a
        // new open list on the stack.
        if (c == '(') {
            start_collection_element(top);
            collections_.emplace_back();
            source_.advance();
            skip_whitespace();
            continue;
        }
        if (c == ')') {
            source_.advance();
            OpenCollection closed = std::move(collections_.back());
            collections_.pop_back();
            // An empty list is rdf:nil; otherwise the last node gets rdf:rest rdf:nil and the list
            // stands for its head node.
            if (closed.node.empty()) {
                set_iri(*element, vocabulary::rdf_nil);
            } else {
                set_blank(*node, closed.node);
                set_iri(*predicate, vocabulary::rdf_rest);
                set_iri(*element, vocabulary::rdf_nil);
                emit(*node, *predicate, *element);
                set_blank(*element, closed.head);
            }
            if (collections_.size() == bottom) {
                // Swapping hands the result to out without copying and gives element out's old
                // buffers for reuse.
                std::swap(out, *element);
                return {};
            }
        } else {
            // Trace for (1 2): 1 gets node n1 and emits n1 first 1; 2 gets n2, emitting n1 rest n2
            // and then n2 first 2; ')' emits n2 rest nil and returns n1.
            start_collection_element(top);
            if (auto read = read_object(*element); !read) return read;
        }
        // The element just read (or the collection just closed) is the
        // first item of the innermost open collection's current node.
        set_blank(*node, collections_.back().node);
        set_iri(*predicate, vocabulary::rdf_first);
        emit(*node, *predicate, *element);
        skip_whitespace();
    }
}

// quotedTriple ::= '<<' qtSubject verb qtObject '>>'
Reader::Result Reader::read_quoted_triple(Term& out) {
    const Position opening = source_.position();
    // Checked before the '<<' is consumed, so the error points at the opening '<<'.
    if (depth_ >= messages::max_nesting)
        return fail_at(opening, text::fill(messages::too_deep, {std::to_string(messages::max_nesting)}));
    ++depth_;
    source_.advance(2);
    skip_whitespace();
    reset(out, TermKind::Triple);
    if (!out.triple) out.triple = std::make_unique<Triple>();
    Triple& triple = *out.triple;
    if (auto read = read_quoted_part(triple.subject, false); !read) return read;
    skip_whitespace();
    if (auto read = read_verb(triple.predicate); !read) return read;
    skip_whitespace();
    if (auto read = read_quoted_part(triple.object, true); !read) return read;
    skip_whitespace();
    // The closing >> is two separate '>' checks with no skipping between, so > > fails at the
    // space.
    if (auto read = expect('>'); !read) return read;
    if (auto read = expect('>'); !read) return read;
    --depth_;
    return {};
}

// qtSubject ::= iri | BlankNode | quotedTriple
// qtObject ::= iri | BlankNode | literal | quotedTriple
Reader::Result Reader::read_quoted_part(Term& out, bool object_position) {
    const int c = source_.peek();
    switch (c) {
        case -1: return fail_unexpected();
        case '<': return source_.peek_at(1) == '<' ? read_quoted_triple(out) : read_iri(out);
        case '_': return read_blank_node_label(out);
        // Inside a quoted triple only the empty [] is allowed; a property list fails at the first
        // non-blank byte after '['.
        case '[':
            source_.advance();
            skip_whitespace();
            if (auto read = expect(']'); !read) return read;
            reset(out, TermKind::BlankNode);
            new_blank_node(out.value);
            return {};
        default: break;
    }
    // In subject position only a prefixed name remains, with no boolean keywords.
    if (!object_position) return read_name_or_keyword(out, false);
    if (c == '"' || c == '\'') return read_string_literal(out);
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return read_number(out);
    return read_name_or_keyword(out, true);
}

std::expected<void, ParseError> parse_turtle(std::string_view document, const TripleHandler& on_triple,
                                             std::optional<std::string_view> base_iri) {
    Reader reader(text::skip_byte_order_mark(document), on_triple);
    if (base_iri) {
        if (auto set = reader.set_base(*base_iri); !set) return set;
    }
    return reader.read_document();
}

}  // namespace tarnquill::turtle
