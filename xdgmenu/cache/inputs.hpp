// What a run read, and in which state each file and folder was when it was
// read: the cache gives a stored menu again only while every one of them is
// still in that state. Each reader records what it reads, where it reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct stat;

namespace inputs {

// What identifies a file's state: a file edited in place within the same
// second still changes its nanosecond change time; one replaced by another
// has another inode.
struct State {
    enum Kind : std::uint8_t { absent, file, folder, other, unreadable };
    Kind kind = absent;
    std::uint64_t device = 0, inode = 0, size = 0, mode = 0;
    std::int64_t modified = 0, modifiedNs = 0, changed = 0, changedNs = 0;
    int error = 0;  // for unreadable: why stat failed

    bool operator==(const State&) const = default;
};

// The state of the path now, links followed.
State stateOf(const std::string& path);
// The state a call of the stat kind gave (stat, or fstat of an opened file):
// its result, what it filled in, and errno after it. A library's own call,
// taken as it was made, needs no second look; an open that failed is -1
// with its errno.
State stateFromCall(int result, const struct stat& info, int error);

struct Input {
    std::string path;
    State state;
};

// The inputs of one run, each with the state it had when first read.
struct Inputs {
    std::vector<Input> list;
    std::unordered_map<std::string, std::size_t> index;
    // The names addEntry has looked at: a thousand desktop files looking up
    // the same program along PATH look in each folder once.
    std::unordered_set<std::string> looked;
    // A path read twice in different states changed while the run read it:
    // such a run's output is not kept.
    bool unsteady = false;
    // A library wrote a message of its own (a GLib warning), which a run
    // from the cache would not write again: such a run is not kept either.
    bool messages = false;
    // Lists handed over as bytes (the loading child's), kept as they came
    // until complete() takes them into the list: a run that keeps nothing
    // never decodes them. Whatever reads the whole list completes it first.
    std::vector<std::string> handedOver;
};

// The path, file or folder or nothing there, read now.
void add(Inputs& inputs, const std::string& path);
// The path's state now, recorded as read: a lookup that checks a path checks
// it through these, so that no path the output depends on goes unrecorded.
State look(Inputs& inputs, const std::string& path);
bool exists(Inputs& inputs, const std::string& path);  // anything there (stat would succeed)
bool isFile(Inputs& inputs, const std::string& path);  // a regular file, links followed
// A file the caller opened to read, in the state of the descriptor it reads
// (-1, an open that failed: as the path is now).
void addOpened(Inputs& inputs, const std::string& path, int descriptor);
// A name looked up in its folder, for lookups that mostly find nothing: the
// folder (its state shows a name appearing), and the path only when something
// is there.
void addEntry(Inputs& inputs, const std::string& path);
// The same, with a state taken earlier (by the process that read it).
void add(Inputs& inputs, const std::string& path, const State& state);
void add(Inputs& inputs, std::string&& path, const State& state);
// The folder and every folder under it (a file added or removed changes its
// folder's state).
// Folders `levels` below it at most.
void addTree(Inputs& inputs, const std::string& folder, int levels = 65);
// The library opened as dlopen opens a name without a slash, the loader's
// search recorded first: the name in each folder the loader looks in, and its
// cache of names, so that a library installed after a run that did without
// it (or another one found before it) shows. Null inputs: nothing recorded.
void* openLibrary(Inputs* inputs, const char* name, int flags);
// Each program file that runs in this process (the tool and its libraries):
// another build of any of them may write another menu.
void addLoadedObjects(Inputs& inputs);
// True while every input is in the state it was read in.
bool unchanged(const std::vector<Input>& list);
// The same for a list as bytes (a cache entry's), compared where it lies;
// false for bytes that are not a whole list.
bool unchangedEncoded(std::string_view bytes);

// A file whose change time is too close to the run's start might be changed
// again within the same tick of the file system's clock without its state
// showing it: a run that read such a file is not kept.
bool settled(const Inputs& inputs, std::int64_t startSeconds, std::int64_t startNs);

// The list as bytes and back (the child hands it over with the tree, the cache
// stores it). Decoding takes the list from the front of the bytes and moves
// them past it; it gives nothing for bytes that are not a whole list.
void encode(const std::vector<Input>& list, std::string& out);
std::optional<std::vector<Input>> decode(std::string_view& bytes);
// The bytes of the list at the front of `bytes`, checked whole, and the bytes
// moved past them; nothing for bytes that are not a whole list.
std::optional<std::string_view> listBytes(std::string_view& bytes);
// Each list handed over (bytes listBytes checked) added as states read
// earlier, in the order handed over.
void complete(Inputs& inputs);

// The inputs the libraries running in this process read through their own
// calls (the menu library's menu files, folders and desktop files, the icon
// theme's index and cache files, the program lookups of TryExec and Exec) are
// recorded into this list, and so is any message GLib logs; nullptr stops the
// recording.
void recordLibraryReads(Inputs* inputs);
bool recordingLibraryReads();

}  // namespace inputs
