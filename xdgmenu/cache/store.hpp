// The cache of whole runs in ${XDG_CACHE_HOME:-~/.cache}/wm-xdgmenu/: one
// file per run key (the tool's version, the user, the working folder, the
// arguments and the whole environment) holding the run's inputs with their
// states and what it wrote. A stored run is given again only while its key is
// the same and every input is in the state it was read in; anything else (a
// missing, foreign, damaged or stale file, a cache folder that cannot be used)
// is a full run, never a failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs.hpp"

namespace cache {

// What makes two runs the same run, byte for byte.
std::string key(int argc, const char* const* argv);

struct Stored {
    std::string out;     // standard output
    std::string errors;  // standard error
};

// The stored run of this key, while none of its inputs changed.
std::optional<Stored> lookup(const std::string& key);

// Keeps a run that ended with status 0, unless an input changed while it ran
// or changed too recently to tell a next change apart.
void store(const std::string& key, const inputs::Inputs& read, std::int64_t startSeconds, std::int64_t startNs,
           const Stored& run);

// The cache folder at PATH opened, when it is a real folder of the user's own
// (never one reached through a link at its end), else -1. Every entry is then
// read, written and removed relative to the descriptor, so that a folder on
// the way to it swapped for a link after the check leads nowhere else.
int openFolder(const std::string& path);

// lookup and store in an opened folder: the stored run of this key while none
// of its inputs changed, and an entry put in whole (then the oldest beyond the
// number kept removed).
std::optional<Stored> lookupIn(int folder, const std::string& key);
void keepIn(int folder, const std::string& key, const std::string& entry);

// The entry's bytes and back; decoding gives nothing for bytes that are not a
// whole entry of this key (the fuzz target feeds it anything), and leaves its
// list of inputs as the bytes it is (inputs::listBytes checked them), for the
// check to compare where they lie.
std::string encodeEntry(const std::string& key, const std::vector<inputs::Input>& list, const Stored& run);
std::optional<Stored> decodeEntry(std::string_view bytes, const std::string& key, std::string_view& list);

}  // namespace cache
