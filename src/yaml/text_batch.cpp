/*
 * Delivers texts into strings either at once or, for texts longer than a string's buffer, by
 * gathering them into one shared buffer and assigning them all together once 64 KiB have gathered.
 */
#include "yaml/text_batch.hpp"

#include <cstdint>

namespace tarnquill::yaml {

void TextBatch::put(std::string& out, std::string_view text) {
    if (text.size() <= out.capacity()) {
        out.assign(text);
        return;
    }
    held_.push_back(Held{&out, bytes_.size(), text.size()});
    bytes_ += text;
    if (bytes_.size() >= batch_bytes) hand_over();
}

void TextBatch::moved(const void* from, std::size_t bytes, void* to, std::size_t since) {
    // Addresses are compared as numbers: the old block may be gone.
    const auto begin = reinterpret_cast<std::uintptr_t>(from);
    const auto end = begin + bytes;
    const auto target = reinterpret_cast<std::uintptr_t>(to);
    // held_ keeps only the texts not yet handed over, so the text numbered `since` sits at index
    // since - handed_; earlier texts cannot lie in the moved block.
    for (std::size_t i = since > handed_ ? since - handed_ : 0; i < held_.size(); ++i) {
        Held& held = held_[i];
        const auto at = reinterpret_cast<std::uintptr_t>(held.out);
        if (at >= begin && at < end) held.out = reinterpret_cast<std::string*>(target + (at - begin));
    }
}

void TextBatch::hand_over() {
    for (const Held& held : held_) held.out->assign(bytes_, held.offset, held.length);
    handed_ += held_.size();
    held_.clear();
    bytes_.clear();
}

}  // namespace tarnquill::yaml
