// A desktop file's bytes make one record line of at least five fields.
#include <cstdint>
#include <vector>

#include "checks.hpp"
#include "common.hpp"
#include "desktop.hpp"

// Scans the input with a fixed category list and terminal prefix, then builds the record from the
// entry, passing its icon value on unresolved.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept for later inputs; an empty category and an empty label are
    // among the cases.
    static const std::vector<menuweave::CategoryLine> categories = {
        {"Network", "Internet"}, {"Utility", "Accessories"}, {"", "Empty"}, {"Game", ""}};
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const menuweave::DesktopEntry entry = menuweave::scanDesktopText(bytes, categories, "xterm -e ");
    const std::string record = menuweave::menuRecord(entry, entry.ico);
    // The first line feed must be the last byte: in "a^b\n", of size 4, it is found at 3.
    fuzzcheck::require(record.find('\n') == record.size() - 1, "record is not one line", record);
    // Four "^" give the five fields that main.cpp reads as f[0] to f[4].
    fuzzcheck::require(common::split(record, '^').size() >= 5, "record has fewer than five fields", record);
    return 0;
}
