// A desktop file's bytes make one record of at least five fields, holding a
// line feed only where the file wrote one as \n.
#include <cstdint>
#include <vector>

#include "checks.hpp"
#include "common.hpp"
#include "desktop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<menuweave::CategoryLine> categories = {
        {"Network", "Internet"}, {"Utility", "Accessories"}, {"", "Empty"}, {"Game", ""}};
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const menuweave::DesktopEntry entry = menuweave::scanDesktopText(bytes, categories, "xterm -e ");
    const std::string record = menuweave::menuRecord(entry, entry.ico);
    fuzzcheck::require(record.find('\n') == std::string::npos || bytes.find("\\n") != std::string::npos,
                       "a line feed that no \\n of the file gave", record);
    fuzzcheck::require(common::split(record, '^').size() >= 5, "record has fewer than five fields", record);
    return 0;
}
