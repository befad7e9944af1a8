// Any bytes in place of a cache entry: reading one never fails but by giving
// nothing, and whatever it gives is exactly what was stored, the entry being
// the only bytes that give it (a damaged entry cannot pass for a whole one).
// The input is the run's key, a NUL byte, then the entry.
#include <cstdint>
#include <string>
#include <string_view>

#include "store.hpp"
#include "checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    const std::string key(input.substr(0, nul));
    const std::string_view entry = input.substr(nul + 1);
    std::string_view listed;
    const std::optional<cache::Stored> stored = cache::decodeEntry(entry, key, listed);
    if (!stored) return 0;
    std::optional<std::vector<inputs::Input>> list = inputs::decode(listed);
    fuzzcheck::require(list && listed.empty(), "an entry's list does not read whole", entry);
    fuzzcheck::require(cache::encodeEntry(key, *list, *stored) == entry, "an entry read back differs", entry);
    return 0;
}
