// The native YAML loader on its own, without detection in front.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "adapters/native_yaml.hpp"
#include "checks.hpp"

using namespace tarnquill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::check_loaded(adapters::load_native_yaml(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
