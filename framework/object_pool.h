#pragma once
// Counted pools of the common layer: ObjectPool<T> keeps objects of one type
// for reuse and ListPool<T> keeps lists, each with global counters of how many
// objects are out (active) and cached (inactive) so the debug views can show
// pool pressure. ObjectPoolInfo counts over every ObjectPool, ListPool<> over
// every list type.
//
// Objects travel as unique_ptr: Get hands one out, Release takes it back, so
// releasing one object twice cannot happen. Frame-loop only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/log_utils.h"

namespace Tavol::Common {

class ObjectPoolInfo {
public:
    static int pCountActive() { return sCountActive; }
    static int pCountInactive() { return sCountInactive; }

    // Active counter += offset, never below 0.
    static void ModifyCountActive(int offset) {
        sCountActive += offset;
        if (sCountActive < 0) sCountActive = 0;
    }
    static void ModifyCountInactive(int offset) { sCountInactive += offset; }

private:
    static inline int sCountActive = 0;
    static inline int sCountInactive = 0;
};

template <typename T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool() = default;
    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    // A cached object or a new one; the get action runs on it.
    std::unique_ptr<T> Get() {
        ObjectPoolInfo::ModifyCountActive(1);
        std::unique_ptr<T> element;
        if (!m_Stack.empty()) {
            ObjectPoolInfo::ModifyCountInactive(-1);
            element = std::move(m_Stack.back());
            m_Stack.pop_back();
        } else {
            element = std::make_unique<T>();
            ++countAll;
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    // Runs the release action and caches the object; null is refused with a warning.
    void Release(std::unique_ptr<T> element) {
        if (!element) {
            Framework::LogUtils::PlatformLogWarning("ObjectPool::Release got no object; nothing was cached.");
            return;
        }
        ObjectPoolInfo::ModifyCountActive(-1);
        ObjectPoolInfo::ModifyCountInactive(1);
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push_back(std::move(element));
    }

    // Objects made by this pool, out and cached.
    int CountAll() const { return countAll; }
    int countActive() const { return countAll - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

private:
    std::vector<std::unique_ptr<T>> m_Stack;  // top is back()
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int countAll = 0;
};

// ListPool<T> pools lists of T; ListPool<> (no argument) holds the counters
// over all list types and the untyped helpers.
template <typename T = void>
class ListPool;

template <>
class ListPool<void> {
public:
    static int pCountActive() { return sCountActive; }
    static int pCountInactive() { return sCountInactive; }
    static void ModifyCountActive(int offset) {
        sCountActive += offset;
        if (sCountActive < 0) sCountActive = 0;
    }
    static void ModifyCountInactive(int offset) { sCountInactive += offset; }

    // ListPool<T>::Release; always answers null.
    template <typename T>
    static std::unique_ptr<std::vector<T>> Release(std::unique_ptr<std::vector<T>> list);
    // The list itself, or a pooled one when there is none.
    template <typename T>
    static std::unique_ptr<std::vector<T>> SafeGet(std::unique_ptr<std::vector<T>> oriList);

private:
    static inline int sCountActive = 0;
    static inline int sCountInactive = 0;
};

template <typename T>
class ListPool {
public:
    ListPool() = delete;

    // An empty list.
    static std::unique_ptr<std::vector<T>> Get() {
        ListPool<>::ModifyCountActive(1);
        if (Pool().countInactive() > 0) ListPool<>::ModifyCountInactive(-1);
        std::unique_ptr<std::vector<T>> list = Pool().Get();
        list->clear();
        return list;
    }

    // Clears and caches the list. Always answers null, so callers write
    // `list = ListPool<T>::Release(std::move(list));`. A null list changes nothing.
    static std::unique_ptr<std::vector<T>> Release(std::unique_ptr<std::vector<T>> toRelease) {
        if (!toRelease) return nullptr;
        ListPool<>::ModifyCountActive(-1);
        ListPool<>::ModifyCountInactive(1);
        toRelease->clear();
        Pool().Release(std::move(toRelease));
        return nullptr;
    }

private:
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& list) { list.clear(); });
        return pool;
    }
};

template <typename T>
std::unique_ptr<std::vector<T>> ListPool<void>::Release(std::unique_ptr<std::vector<T>> list) {
    return ListPool<T>::Release(std::move(list));
}

template <typename T>
std::unique_ptr<std::vector<T>> ListPool<void>::SafeGet(std::unique_ptr<std::vector<T>> oriList) {
    return oriList ? std::move(oriList) : ListPool<T>::Get();
}

}  // namespace Tavol::Common
