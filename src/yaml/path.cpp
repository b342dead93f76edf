/*
 * Formats a path by recursing up its parent links first, so the outermost part prints first; a key
 * or unknown part directly under the root leaves out the root's dot.
 */
#include "yaml/path.hpp"

namespace tarnquill::yaml {

void Path::append_to(std::string& out) const {
    switch (kind_) {
        case Kind::Root:
            out += '.';
            return;
        case Kind::Key:
            if (!parent_->is_root()) {
                parent_->append_to(out);
                out += '.';
            }
            out += key_;
            return;
        case Kind::Index:
            // An index never skips its parent's text, so an entry of the root prints ".[0]".
            parent_->append_to(out);
            out += '[';
            out += std::to_string(index_);
            out += ']';
            return;
        case Kind::Unknown:
            if (!parent_->is_root()) {
                parent_->append_to(out);
                out += '.';
            }
            out += '?';
            return;
    }
}

}  // namespace tarnquill::yaml
