#pragma once

#include <string>

// The whole output for a menu entries file's content (trimmed at both ends):
// one block per entry, each headed by its marker line; empty for no entries.
std::string convertMenuEntries(const std::string& content);
