#include "python/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "python/messages.hpp"

namespace tarnquill::python {

namespace {

std::string os_error_text(int code) {
    std::string text = std::system_category().message(code);
    text += messages::os_error_before;
    text += std::to_string(code);
    text += messages::os_error_after;
    return text;
}

// Closes the descriptor on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    [[nodiscard]] int get() const noexcept { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

std::expected<std::string, std::string> read_whole_file(std::string_view path) {
    // The system call would silently cut the name at the first NUL.
    if (path.find('\0') != std::string_view::npos) return std::unexpected(std::string(messages::path_has_nul));
    std::string name(path);
    FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return std::unexpected(os_error_text(errno));

    // One buffer, sized from the file's length when it has one; one byte
    // more lets the read that finds the end land inside it.
    std::string content;
    struct stat status {};
    std::size_t expected_size = 0;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        expected_size = static_cast<std::size_t>(status.st_size);
    }
    content.resize(expected_size + 1);
    std::size_t used = 0;
    while (true) {
        if (used == content.size()) content.resize(content.size() * 2 + 65536);
        ssize_t count = ::read(file.get(), content.data() + used, content.size() - used);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(os_error_text(errno));
        }
        if (count == 0) break;
        used += static_cast<std::size_t>(count);
    }
    content.resize(used);
    return content;
}

}  // namespace tarnquill::python
