// Every escape, read back by its consumer's rule, gives the value (line breaks
// as spaces, a final backslash followed by a space in the IceWM and Fluxbox fields).
#include <cstdint>
#include <utility>

#include "checks.hpp"
#include "common.hpp"

// Each check writes the value with one escape, undoes it with that format's reader and compares
// the result with the value as the format can hold it. That target differs by format: oneLine,
// oneLine plus a space, tabs as spaces, or the untouched bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    fuzzcheck::wellFormedXmlValue(common::escapeXml(value));

    std::string expected = common::oneLine(value);
    if (!value.empty() && value.back() == '\\') expected += ' ';
    const std::pair<std::string, char> fields[] = {
        {common::escapeIceQuoted(value), '"'},
        {common::escapeFluxboxLabel(value), ')'},
        {common::escapeFluxboxCommand(value), '}'},
    };
    for (const auto& [written, closing] : fields)
        fuzzcheck::require(fuzzcheck::readBack(written, closing) == expected, "value read back differs", value);

    const std::string icon = common::iceBareIcon(value);
    // An icon is either passed through unchanged or replaced by "-": folder.png stays, while "my
    // icon" and the empty value both become "-".
    fuzzcheck::require(icon == "-" || (icon == value && !icon.empty() && icon.find_first_of(" \t\n\r\"\\") == std::string::npos),
                       "IceWM submenu icon is not one bare word", value);

    const std::string oneLine = common::oneLine(value);
    std::string spaced = oneLine;
    // Only the fvwm label turns tabs into spaces, so this copy serves that one check and oneLine
    // keeps its tabs for the later ones.
    for (char& c : spaced)
        if (c == '\t') c = ' ';
    fuzzcheck::require(fuzzcheck::readBackFvwmLabel(common::escapeFvwmLabel(value)) == spaced,
                       "fvwm label read back differs", value);
    fuzzcheck::require(fuzzcheck::readBackFvwmCommand(common::escapeFvwmCommand(value)) == expected,
                       "fvwm command read back differs", value);
    // No space is expected after a final backslash here, as twm strings write it as \134.
    fuzzcheck::require(fuzzcheck::readBackslashed(common::escapeTwmString(value), '"', "", true, true) == oneLine,
                       "twm string read back differs", value);
    fuzzcheck::require(fuzzcheck::readBackslashed(common::escapeBlackboxLabel(value), ')', "(", false, false) == oneLine,
                       "Blackbox label read back differs", value);
    fuzzcheck::require(fuzzcheck::readBackslashed(common::escapeBlackboxCommand(value), '}', "{", false, false) == oneLine,
                       "Blackbox command read back differs", value);

    // pekwm, Window Maker and awesome: labels are one line of UTF-8, commands one line of the value's bytes
    const auto sameLabel = [&](const std::optional<std::string>& read, const char* what) {
        fuzzcheck::require(read && fuzzcheck::validUtf8(*read), what, value);
        // A byte such as \xff is replaced in a label, so equality can be asked only of values that
        // were valid UTF-8; the others need only read back as valid text.
        if (fuzzcheck::validUtf8(value)) fuzzcheck::require(*read == oneLine, what, value);
    };
    sameLabel(fuzzcheck::readPekwmText(common::escapePekwmLabel(value)), "pekwm label read back differs");
    sameLabel(fuzzcheck::readProplistString(common::escapeWmakerLabel(value)), "Window Maker label read back differs");
    // The label is escaped twice, first for awesome's "&" and then for Lua, so reading undoes Lua
    // first.
    const std::optional<std::string> lua = fuzzcheck::readLuaString(common::escapeLuaString(common::awesomeLabel(value)));
    fuzzcheck::require(lua.has_value(), "Lua string does not read back", value);
    sameLabel(fuzzcheck::awesomeShownLabel(*lua), "awesome label shown differs");
    fuzzcheck::require(fuzzcheck::readPekwmCommand(common::escapePekwmCommand(value)) == oneLine,
                       "pekwm command read back differs", value);
    fuzzcheck::require(fuzzcheck::readWmakerCommand(common::escapeWmakerCommand(value)) == oneLine,
                       "Window Maker command read back differs", value);
    // Compared with the value itself: a line feed is written as \010 and comes back as a line
    // feed, not a space.
    fuzzcheck::require(fuzzcheck::readLuaString(common::escapeLuaString(value)) == value, "Lua string read back differs",
                       value);
    fuzzcheck::require(fuzzcheck::awesomeShellCommand(common::awesomeCommand(value)) == value,
                       "awesome command reaches the shell changed", value);
    return 0;
}
