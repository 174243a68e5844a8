/*
 * Maps string keys to values in a vector of pairs that is kept sorted and free of duplicate keys.
 * Lookups use a binary search through LowerBound; both inserting methods first ask Position for
 * the slot, then either find the key there or insert at that place. Since entries move, an
 * insertion or erasure can invalidate iterators and references, unlike with std::map. Iterators
 * expose the key as writable, and changing it in place would break the order that the search
 * relies on.
 */
#pragma once
// A map kept as one sorted vector. Items have a few dozen attributes at most, and
// reading a scan page builds thousands of them, so one allocation per map beats
// one per entry; iteration order is the key order, as with std::map.
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dynamo {

template <class V>
class FlatMap {
public:
    using value_type = std::pair<std::string, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    FlatMap() = default;
    // Values may come in any order; for a repeated key the last one wins.
    FlatMap(std::initializer_list<value_type> values) {
        for (const auto& v : values) {
            insert_or_assign(v.first, v.second);
        }
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

    iterator find(std::string_view key) {
        auto it = LowerBound(key);
        return it != entries_.end() && it->first == key ? it : entries_.end();
    }
    const_iterator find(std::string_view key) const {
        // LowerBound exists only for the mutable map; it just searches, and the result goes out as
        // a const_iterator.
        auto it = const_cast<FlatMap*>(this)->LowerBound(key);
        return it != entries_.end() && it->first == key ? const_iterator(it) : entries_.end();
    }
    std::size_t count(std::string_view key) const { return find(key) != end() ? 1 : 0; }
    bool contains(std::string_view key) const { return find(key) != end(); }

    V& at(std::string_view key) {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("no attribute " + std::string(key));
        }
        return it->second;
    }
    const V& at(std::string_view key) const {
        auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("no attribute " + std::string(key));
        }
        return it->second;
    }
    // Inserts a default value for a missing key, as std::map does, so use find or at for a mere
    // lookup.
    V& operator[](const std::string& key) { return emplace(key, V{}).first->second; }

    // Leaves an existing entry as it is and returns false with it; args are not used in that case.
    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        std::string k(std::forward<K>(key));
        auto it = Position(k);
        if (it != entries_.end() && it->first == k) {
            return {it, false};
        }
        it = entries_.emplace(it, std::move(k), V(std::forward<Args>(args)...));
        return {it, true};
    }
    template <class K, class M>
    std::pair<iterator, bool> insert_or_assign(K&& key, M&& value) {
        std::string k(std::forward<K>(key));
        auto it = Position(k);
        if (it != entries_.end() && it->first == k) {
            it->second = std::forward<M>(value);
            return {it, false};
        }
        it = entries_.emplace(it, std::move(k), std::forward<M>(value));
        return {it, true};
    }
    std::size_t erase(std::string_view key) {
        auto it = find(key);
        if (it == end()) {
            return 0;
        }
        entries_.erase(it);
        return 1;
    }

    // Compares entry by entry, which works because both sides are sorted: the order of insertion
    // plays no part.
    bool operator==(const FlatMap& other) const { return entries_ == other.entries_; }
    bool operator!=(const FlatMap& other) const { return !(*this == other); }

private:
    iterator LowerBound(std::string_view key) {
        return std::lower_bound(
            entries_.begin(), entries_.end(), key,
            [](const value_type& e, std::string_view k) { return std::string_view(e.first) < k; });
    }
    // Where a key goes; keys that arrive in order (our own writer's) go at the end.
    iterator Position(const std::string& key) {
        // With keys "a" and "c", "d" goes to the end after one comparison, while "b" or a second
        // "c" falls through to the search.
        if (entries_.empty() || entries_.back().first < key) {
            return entries_.end();
        }
        return LowerBound(key);
    }

    std::vector<value_type> entries_;
};

}  // namespace dynamo
