// The reader's state and rules, shared by parser.cpp (statements and
// nested constructions) and terminals.cpp (IRIs, names, literals).
#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turtle/error.hpp"
#include "turtle/parser.hpp"
#include "turtle/source.hpp"
#include "turtle/term.hpp"

namespace tarnquill::turtle {

/// Terms reused across statements, handed out and given back in stack
/// order, so that reading a triple allocates only when a term outgrows
/// every earlier one.
class TermPool {
public:
    Term& acquire() {
        if (used_ == terms_.size()) terms_.emplace_back();
        return terms_[used_++];
    }
    void release() { --used_; }

private:
    std::deque<Term> terms_;  // a deque keeps handed-out references valid as it grows
    std::size_t used_ = 0;
};

/// A term borrowed from the pool for one scope.
class PooledTerm {
public:
    explicit PooledTerm(TermPool& pool) : pool_(pool), term_(pool.acquire()) {}
    ~PooledTerm() { pool_.release(); }
    PooledTerm(const PooledTerm&) = delete;
    PooledTerm& operator=(const PooledTerm&) = delete;
    Term& operator*() { return term_; }
    Term* operator->() { return &term_; }

private:
    TermPool& pool_;
    Term& term_;
};

class Reader {
public:
    using Result = std::expected<void, ParseError>;

    Reader(std::string_view document, const TripleHandler& on_triple);

    [[nodiscard]] Result set_base(std::string_view base_iri);
    [[nodiscard]] Result read_document();

private:
    // One open collection: its first node and the node of its last element
    // (both empty before the first element).
    struct OpenCollection {
        std::string head;
        std::string node;
    };

    // Statements and nested constructions (parser.cpp).
    [[nodiscard]] Result read_statement();
    [[nodiscard]] Result read_prefix_body();
    [[nodiscard]] Result read_base_body();
    [[nodiscard]] Result read_triples();
    [[nodiscard]] Result read_predicate_object_list(const Term& subject);
    [[nodiscard]] Result read_object_list(const Term& subject, const Term& predicate);
    [[nodiscard]] Result read_subject(Term& out);
    [[nodiscard]] Result read_verb(Term& out);
    [[nodiscard]] Result read_object(Term& out);
    [[nodiscard]] Result read_bracketed(Term& out, bool& was_property_list);
    [[nodiscard]] Result read_collection(Term& out);
    [[nodiscard]] Result read_quoted_triple(Term& out);
    [[nodiscard]] Result read_quoted_part(Term& out, bool object_position);
    void start_collection_element(std::size_t index);
    void emit(const Term& subject, const Term& predicate, const Term& object);

    // Terminals (terminals.cpp).
    void skip_whitespace();
    [[nodiscard]] Result read_iriref(std::string& out);
    [[nodiscard]] Result read_uchar(std::string& out);
    [[nodiscard]] Result read_pn_prefix(std::string& out);
    [[nodiscard]] Result read_prefixed_name(std::string& out);
    [[nodiscard]] Result read_local_name(std::string& out);
    [[nodiscard]] Result read_name_or_keyword(Term& out, bool booleans);
    [[nodiscard]] Result read_iri(Term& out);
    [[nodiscard]] Result read_blank_node_label(Term& out);
    [[nodiscard]] Result read_string_literal(Term& out);
    [[nodiscard]] Result read_string_escape(std::string& out);
    [[nodiscard]] Result read_literal_suffix(Term& out);
    [[nodiscard]] Result read_number(Term& out);
    [[nodiscard]] Result read_utf8_char(std::string& out);
    [[nodiscard]] bool name_char_at(std::size_t ahead, bool local) const;
    [[nodiscard]] bool prefix_continues_at(std::size_t ahead) const;
    void new_blank_node(std::string& out);

    // Failures, captured at the cursor unless a position is given.
    [[nodiscard]] std::unexpected<ParseError> fail(std::string message) const;
    [[nodiscard]] std::unexpected<ParseError> fail_at(Position where, std::string message) const;
    [[nodiscard]] std::unexpected<ParseError> fail_unexpected() const;
    [[nodiscard]] Result expect(char c);

    Source source_;
    const TripleHandler& on_triple_;
    std::optional<std::string> base_;
    std::map<std::string, std::string, std::less<>> prefixes_;
    std::size_t depth_ = 0;  // open blank-node property lists and quoted triples
    std::uint64_t blank_nodes_ = 0;
    TermPool pool_;
    std::vector<OpenCollection> collections_;
    std::string scratch_;
};

}  // namespace tarnquill::turtle
