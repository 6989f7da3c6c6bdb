#pragma once
// A pool of items filed by key: each key has its own stack of spare items, and
// the pool remembers which key every handed-out item came from, so Release
// needs only the item. TItem is a handle type (a pointer or shared_ptr) that
// can be hashed. Frame-loop only.
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tavol::Framework {

template <typename TKey, typename TItem>
class CommonPool {
public:
    using CreateFunc = std::function<TItem(const TKey&)>;
    using ItemAction = std::function<void(const TItem&)>;

    CommonPool(CreateFunc creatAction, ItemAction releaseAction = nullptr, ItemAction initAction = nullptr)
        : CreatAction(std::move(creatAction)),
          ReleaseAction(std::move(releaseAction)),
          InitAction(std::move(initAction)) {}

    // A spare item of key, or a new one from CreatAction; InitAction runs on it.
    // Throws std::logic_error when the item is already out (handed out twice
    // without a release between).
    TItem GetInstange(const TKey& key) {
        std::vector<TItem>& stack = CommonPools[key];
        TItem item;
        if (stack.empty()) {
            item = CreatAction(key);
        } else {
            item = std::move(stack.back());
            stack.pop_back();
        }
        if (!TempMaps.emplace(item, key).second) {
            throw std::logic_error("CommonPool: an item with the same key has already been added (handed out twice)");
        }
        if (InitAction) InitAction(item);
        return item;
    }

    // Puts an item this pool handed out back on its key's stack; ReleaseAction
    // runs for every item, also for one the pool never handed out.
    void Release(const TItem& item) {
        auto found = TempMaps.find(item);
        if (found != TempMaps.end()) {
            auto stack = CommonPools.find(found->second);
            if (stack != CommonPools.end()) stack->second.push_back(item);
            TempMaps.erase(found);
        }
        if (ReleaseAction) ReleaseAction(item);
    }

    void Destroy() {}

    // Spare items of key (for checks and debug views).
    size_t SpareCount(const TKey& key) const {
        auto found = CommonPools.find(key);
        return found == CommonPools.end() ? 0 : found->second.size();
    }

private:
    std::unordered_map<TKey, std::vector<TItem>> CommonPools;
    std::unordered_map<TItem, TKey> TempMaps;
    CreateFunc CreatAction;
    ItemAction ReleaseAction;
    ItemAction InitAction;
};

}  // namespace Tavol::Framework
