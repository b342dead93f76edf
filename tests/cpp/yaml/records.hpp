// Record shapes used only by the YAML reader's tests: one field of every
// kind, a nested record and a self-nesting record for the limits.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <tsl/ordered_map.h>

#include "yaml/mapper.hpp"

namespace tarnquill::yaml::testing {

struct Child {
    std::string name;
    std::optional<std::string> note;
};

inline Shape<Child> yaml_shape(std::type_identity<Child>) {
    static constexpr Field<Child> fields[] = {
        field<&Child::name>("name", required),
        field<&Child::note>("note"),
    };
    return {"Child", fields};
}

struct Sample {
    std::string text;
    std::optional<std::string> maybe_text;
    bool flag = false;
    std::optional<bool> maybe_flag;
    std::vector<std::string> list;
    tsl::ordered_map<std::string, std::string> map;
    Child child;
    std::vector<Child> children;
};

inline Shape<Sample> yaml_shape(std::type_identity<Sample>) {
    static constexpr Field<Sample> fields[] = {
        field<&Sample::text>("text", required),
        field<&Sample::maybe_text>("maybe_text"),
        field<&Sample::flag>("flag"),
        field<&Sample::maybe_flag>("maybe_flag"),
        field<&Sample::list>("list"),
        field<&Sample::map>("map"),
        field<&Sample::child>("child"),
        field<&Sample::children>("children"),
    };
    return {"Sample", fields};
}

/// Nests without end: each level is a mapping and its `kids` a sequence.
struct Nest {
    std::vector<Nest> kids;
    std::vector<std::string> words;
};

inline Shape<Nest> yaml_shape(std::type_identity<Nest>) {
    static constexpr Field<Nest> fields[] = {
        field<&Nest::kids>("kids"),
        field<&Nest::words>("words"),
    };
    return {"Nest", fields};
}

}  // namespace tarnquill::yaml::testing
