/*
 * Keeps the entries in a vector, which gives the order, and beside it a hash map from each key to
 * its position there, which gives fast lookup. Both must change together: for every entry i,
 * index_ maps its key to i. Adding appends to both, replacing touches only the value, and removing
 * has to renumber the entries that follow.
 */
#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Dictionary of objects that iterates in insertion order (replacing a value
// keeps its key's place). Values are never null: setting null removes the key.
template <class Key>
class BasicDictionary : public Ref {
public:
    using Entry = std::pair<Key, RefPtr<Ref>>;

    // Autoreleased.
    static BasicDictionary* create() { return autoreleased(new BasicDictionary()); }

    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }

    // Null when absent.
    Ref* objectForKey(const Key& key) const
    {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].second.get();
    }
    template <class T>
    T* objectForKeyAs(const Key& key) const
    {
        return dynamic_cast<T*>(objectForKey(key));
    }
    bool containsKey(const Key& key) const { return index_.count(key) != 0; }

    void setObject(Ref* object, const Key& key)
    {
        if (!object) {
            removeObjectForKey(key);
            return;
        }
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = object;
            return;
        }
        // The size before the append is the position the new entry is about to take.
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, object);
    }

    void removeObjectForKey(const Key& key)
    {
        auto it = index_.find(key);
        if (it == index_.end())
            return;
        std::size_t position = it->second;
        // Holds the value until both containers agree again, since releasing it may run a
        // destructor that uses this dictionary.
        RefPtr<Ref> removed = std::move(entries_[position].second);
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        // Later entries have moved down by one. Removing b from a, b, c, d leaves c at 1 and d at
        // 2, so removal takes time in proportion to the entries behind it.
        for (std::size_t i = position; i < entries_.size(); ++i)
            index_[entries_[i].first] = i;
    }

    void removeAllObjects()
    {
        // The values are released at the end of the scope, after index_ is cleared as well.
        std::vector<Entry> removed;
        removed.swap(entries_);
        index_.clear();
    }

    std::vector<Key> keys() const
    {
        std::vector<Key> result;
        result.reserve(entries_.size());
        for (const auto& entry : entries_)
            result.push_back(entry.first);
        return result;
    }

    // Autoreleased array of the values in insertion order.
    Array* allValues() const
    {
        Array* values = Array::createWithCapacity(count());
        for (const auto& entry : entries_)
            values->addObject(entry.second.get());
        return values;
    }

    // Adding or removing entries while iterating can invalidate these iterators, as with any
    // vector.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    BasicDictionary() = default;
    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t> index_;
};

using Dictionary = BasicDictionary<std::string>;
using IntDictionary = BasicDictionary<int>;

} // namespace engine
