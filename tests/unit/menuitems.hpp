// Small menu trees for the unit tests of the menu writers.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menutree.hpp"

namespace menuitems {

inline menutree::Item plain(int type) {
    menutree::Item item;
    item.type = type;
    return item;
}

// The name serves as menu id too. The children are taken by value and moved into the new
// directory.
inline menutree::Item directory(const std::string& name, std::vector<menutree::Item> items) {
    menutree::Item item;
    item.type = menutree::directoryItem;
    item.directory = std::make_unique<menutree::Directory>();
    item.directory->menuId = name;
    item.directory->name = name;
    item.directory->items = std::move(items);
    return item;
}

template <typename... Items>
std::vector<menutree::Item> items(Items... list) {
    // An initializer list would copy its elements; pushing them one by one moves each, and the
    // fold keeps them in argument order.
    std::vector<menutree::Item> v;
    (v.push_back(std::move(list)), ...);
    return v;
}

}  // namespace menuitems
