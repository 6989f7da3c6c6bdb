#pragma once
// A growable list that recycles its arrays. The items in use are
// buffer[0 .. size - 1]; the rest of the buffer is spare room. Arrays a list
// gives up go to a cache shared by every BetterList of the same item type,
// filed by exact length, and a list that must grow takes a cached array first.
// Growth doubles from a minimum of 32. Frame-loop only (the cache is shared).
//
// An absent buffer is an empty vector: every array a list takes has room for
// at least one item.
#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tavol::Framework {

template <typename T>
class BetterList {
public:
    using CompareFunc = std::function<int(const T& left, const T& right)>;

    std::vector<T> buffer;  // the array; its size() is the array's length
    int size = 0;           // items in use, at the front of buffer

    // ---- access ---------------------------------------------------------------
    // Bounded by the array's length, not by size.
    T& operator[](int index) { return buffer.at(CheckedIndex(index)); }
    const T& operator[](int index) const { return buffer.at(CheckedIndex(index)); }

    // Iterates the items in use.
    T* begin() { return buffer.data(); }
    T* end() { return buffer.data() + size; }
    const T* begin() const { return buffer.data(); }
    const T* end() const { return buffer.data() + size; }

    // ---- adding ---------------------------------------------------------------
    void Add(const T& item) {
        if (buffer.empty() || size == static_cast<int>(buffer.size())) AllocateMore(1, false);
        buffer[size++] = item;
    }
    // Inserts at index when 0 <= index < size; any other index appends.
    void Insert(int index, const T& item) {
        if (buffer.empty() || size == static_cast<int>(buffer.size())) AllocateMore(1, false);
        if (index >= 0 && index < size) {
            std::move_backward(buffer.begin() + index, buffer.begin() + size, buffer.begin() + size + 1);
            buffer[index] = item;
            ++size;
        } else {
            buffer[size++] = item;
        }
    }
    void AddRange(std::span<const T> collection, int rangeCount) { InsertRange(size, 0, collection, rangeCount); }
    // Appends temp's items (temp may be this list).
    void AddRange(const BetterList& temp) {
        const int count = temp.size;
        if (static_cast<int>(buffer.size()) < size + count) buffer.resize(static_cast<size_t>(size + count));
        for (int i = 0; i < count; ++i) buffer[size + i] = temp.buffer[i];
        size += count;
    }
    void InsertRange(int index, std::span<const T> collection, int rangeCount) {
        InsertRange(index, 0, collection, rangeCount);
    }
    // Inserts up to rangeCount items of collection, starting at
    // collectionStartIndex, at index. Never reads past the end of collection:
    // the count is cut to what it holds from the start index on. Throws
    // std::out_of_range for an index outside 0..size or a start index outside
    // the collection. The collection may be this list's own buffer.
    void InsertRange(int index, int collectionStartIndex, std::span<const T> collection, int rangeCount) {
        if (collection.empty()) return;
        if (index < 0 || index > size) throw std::out_of_range("BetterList::InsertRange: index outside the list");
        const int length = static_cast<int>(collection.size());
        if (collectionStartIndex < 0 || collectionStartIndex > length) {
            throw std::out_of_range("BetterList::InsertRange: start index outside the collection");
        }
        const int count = std::min(length - collectionStartIndex, rangeCount);
        if (count <= 0) return;

        // Growing or moving our own items would change a collection that is our own buffer.
        std::vector<T> ownCopy;
        if (Overlaps(collection)) {
            ownCopy.assign(collection.begin() + collectionStartIndex, collection.begin() + collectionStartIndex + count);
            collection = ownCopy;
            collectionStartIndex = 0;
        }
        if (buffer.empty() || static_cast<int>(buffer.size()) < size + count) AllocateMore(size + count, false);
        std::move_backward(buffer.begin() + index, buffer.begin() + size, buffer.begin() + size + count);
        std::copy_n(collection.begin() + collectionStartIndex, count, buffer.begin() + index);
        size += count;
    }

    // ---- finding and removing -------------------------------------------------
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item) const {
        for (int i = 0; i < size; ++i)
            if (buffer[i] == item) return i;
        return -1;
    }
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    // A negative index or one at or above size does nothing.
    void RemoveAt(int index) {
        if (index < 0 || buffer.empty() || index >= size) return;
        std::move(buffer.begin() + index + 1, buffer.begin() + size, buffer.begin() + index);
        --size;
        buffer[size] = T{};
    }
    // The last item, taken out; T{} when the list is empty.
    T Pop() {
        if (buffer.empty() || size == 0) return T{};
        T item = std::move(buffer[size - 1]);
        buffer[--size] = T{};
        return item;
    }

    // ---- buffer management ----------------------------------------------------
    // Forgets the items; the buffer stays.
    void Clear() { size = 0; }
    // Forgets the items and gives the buffer to the cache.
    void Release() {
        size = 0;
        RecycleBuffer(std::move(buffer));
        buffer = {};
    }
    // Shrinks the buffer to exactly size (none when empty).
    void Trim() {
        const int length = static_cast<int>(buffer.size());
        if (size > 0 && size < length) {
            std::vector<T> exact(std::make_move_iterator(buffer.begin()),
                                 std::make_move_iterator(buffer.begin() + size));
            RecycleBuffer(std::move(buffer));
            buffer = std::move(exact);
        } else if (size == 0) {
            RecycleBuffer(std::move(buffer));
            buffer = {};
        }
    }
    // Trims, then answers the list's own buffer (the list keeps using it).
    std::span<T> ToArray() {
        Trim();
        return std::span<T>(buffer.data(), buffer.size());
    }
    // An exchange sort into ascending order; each pass starts one place
    // before the first pair the previous pass found out of order.
    void Sort(const CompareFunc& comparer) {
        int start = 0;
        const int max = size - 1;
        bool changed = true;
        while (changed) {
            changed = false;
            for (int i = start; i < max; ++i) {
                if (comparer(buffer[i], buffer[i + 1]) > 0) {
                    std::swap(buffer[i], buffer[i + 1]);
                    changed = true;
                } else if (!changed) {
                    start = (i == 0) ? 0 : i - 1;
                }
            }
        }
    }

    // Grows the buffer to hold at least min items: max(min, 32) when precise;
    // else double the length (32 at least), or when that is still short,
    // 2 * max(min, 32) rounded down to a multiple of 64. The cache's first
    // array at least that long is used when there is one.
    void AllocateMore(int min, bool precise) {
        int newLength;
        if (precise) {
            newLength = std::max(min, 32);
        } else {
            newLength = buffer.empty() ? 32 : std::max(2 * static_cast<int>(buffer.size()), 32);
            if (newLength < min) newLength = (2 * std::max(min, 32)) / 64 * 64;
        }

        Cache& cache = SharedCache();
        auto node = std::find_if(cache.bufferMap.begin(), cache.bufferMap.end(),
                                 [&](const BufferPoolNode& n) { return n.bufferLength >= newLength; });
        if (node == cache.bufferMap.end()) node = cache.bufferMap.insert(node, BufferPoolNode{newLength, {}});

        if (!node->bufferPool.empty()) {
            // A cached array replaces the buffer; the outgoing one is let go.
            std::vector<T> reused = std::move(node->bufferPool.front());
            std::move(buffer.begin(), buffer.begin() + size, reused.begin());
            buffer = std::move(reused);
            cache.invalidNode.splice(cache.invalidNode.end(), node->bufferPool, node->bufferPool.begin());
            return;
        }
        std::vector<T> grown(static_cast<size_t>(newLength));
        std::move(buffer.begin(), buffer.begin() + size, grown.begin());
        RecycleBuffer(std::move(buffer));
        buffer = std::move(grown);
    }

    // Arrays of exactly this length waiting in the shared cache (for checks).
    static size_t CachedBufferCount(int length) {
        for (const BufferPoolNode& node : SharedCache().bufferMap)
            if (node.bufferLength == length) return node.bufferPool.size();
        return 0;
    }

private:
    struct BufferPoolNode {
        int bufferLength;
        std::list<std::vector<T>> bufferPool;
    };
    struct Cache {
        std::list<BufferPoolNode> bufferMap;  // ascending bufferLength
        std::list<std::vector<T>> invalidNode;  // spare list nodes, their arrays empty
    };
    static Cache& SharedCache() {
        static Cache cache;
        return cache;
    }

    // Files an array under its exact length. The cache never shrinks.
    static void RecycleBuffer(std::vector<T> array) {
        if (array.empty()) return;
        const int length = static_cast<int>(array.size());
        Cache& cache = SharedCache();
        auto node = std::find_if(cache.bufferMap.begin(), cache.bufferMap.end(),
                                 [&](const BufferPoolNode& n) { return n.bufferLength >= length; });
        if (node == cache.bufferMap.end() || node->bufferLength != length) {
            node = cache.bufferMap.insert(node, BufferPoolNode{length, {}});
        }
        if (!cache.invalidNode.empty()) {
            node->bufferPool.splice(node->bufferPool.end(), cache.invalidNode, cache.invalidNode.begin());
            node->bufferPool.back() = std::move(array);
        } else {
            node->bufferPool.push_back(std::move(array));
        }
    }

    size_t CheckedIndex(int index) const {
        if (index < 0 || index >= static_cast<int>(buffer.size())) {
            throw std::out_of_range("BetterList: index " + std::to_string(index) + " outside the buffer");
        }
        return static_cast<size_t>(index);
    }
    bool Overlaps(std::span<const T> collection) const {
        if (buffer.empty()) return false;
        std::less<const T*> before;
        const T* first = collection.data();
        const T* last = first + collection.size();
        return before(first, buffer.data() + buffer.size()) && before(buffer.data(), last);
    }
};

}  // namespace Tavol::Framework
