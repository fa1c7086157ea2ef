// Appending to a catalogue list within its capacity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fs {

// Stores `entry` at position count + 1 and raises the count; refuses (false, nothing changed)
// when the list already holds `capacity` entries.
template <typename Entry>
bool appendEntry(std::vector<Entry>& list, std::int16_t& count, int capacity, Entry entry) {
    if (count < 0 || count >= capacity) return false;
    list.resize(static_cast<std::size_t>(count));
    list.push_back(std::move(entry));
    ++count;
    return true;
}

}  // namespace fs
