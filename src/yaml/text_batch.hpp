// Texts read into strings, handed over in batches. A text too long for a
// string's own buffer needs a block of its own; allocating those one by one
// between parser pulls mixes the record's long-lived blocks with the
// parser's short-lived ones, and both then cost the allocator more. Such
// texts are gathered instead and handed to their strings together.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnquill::yaml {

class TextBatch {
public:
    /// Gathered bytes at which the batch is handed over.
    static constexpr std::size_t batch_bytes = 64 * 1024;

    /// Gives `out`, an empty string, the text: at once when it fits the
    /// string's own buffer, else when the batch is handed over. Until then
    /// `out` stays empty and must neither be read nor destroyed; when it
    /// moves, `moved` must be told.
    void put(std::string& out, std::string_view text);

    /// How many texts were held back so far, handed over or not.
    [[nodiscard]] std::size_t held() const { return handed_ + held_.size(); }

    /// The strings in the `bytes` bytes from `from` now lie at `to` (the
    /// entries of a list that grew). Only texts held back after the first
    /// `since` can lie there: those put since the list began.
    void moved(const void* from, std::size_t bytes, void* to, std::size_t since);

    /// Hands every gathered text to its string.
    void hand_over();

private:
    struct Held {
        std::string* out = nullptr;
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    std::string bytes_;
    std::vector<Held> held_;
    std::size_t handed_ = 0;  // texts held back and handed over before
};

}  // namespace tarnquill::yaml
