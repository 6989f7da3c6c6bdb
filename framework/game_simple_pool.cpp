#include "framework/game_simple_pool.h"

#include <algorithm>
#include <functional>

#include "framework/log_utils.h"

namespace Tavol::Framework {

GameSimplePool& GameSimplePool::Instance() {
    static GameSimplePool instance;
    return instance;
}

GameSimplePool::Item GameSimplePool::GetItem(const std::string& sign) {
    auto found = _pools.find(sign);
    if (found == _pools.end() || found->second.empty()) return {};
    Item item = std::move(found->second.back());
    found->second.pop_back();
    return item;
}

void GameSimplePool::CacheItem(const std::string& sign, Item item) {
    std::vector<Item>& list = _pools[sign];
    if (std::find(list.begin(), list.end(), item) != list.end()) {
        LogUtils::PlatformLog("对象已在缓存列表,sign " + sign);
        return;
    }
    list.push_back(std::move(item));
}

std::vector<GameSimplePool::Item>* GameSimplePool::GetItems(const std::string& sign) {
    auto found = _pools.find(sign);
    return found == _pools.end() ? nullptr : &found->second;
}

bool GameSimplePool::CheckItemHasCache(const std::string& sign, const Item& item) const {
    auto found = _pools.find(sign);
    return found != _pools.end() && std::find(found->second.begin(), found->second.end(), item) != found->second.end();
}

void GameSimplePool::ClearOnePool(const std::string& key, const std::function<void()>& clearFunc) {
    auto found = _pools.find(key);
    if (found == _pools.end() || found->second.empty()) return;
    // The callback may cache into this pool again: work on the list taken out.
    std::vector<Item> items = std::move(found->second);
    found->second.clear();
    for (size_t i = items.size(); i-- > 0;) {
        if (clearFunc) clearFunc();
    }
}

GameSimplePool::Item GameSimplePool::GetCacheVale(const std::string& key) const {
    auto found = _cacheValue.find(key);
    return found == _cacheValue.end() ? Item{} : found->second;
}

void GameSimplePool::SetCacheValue(const std::string& key, Item value) { _cacheValue[key] = std::move(value); }

void GameSimplePool::ClearAllCache() {
    _pools.clear();
    _cacheValue.clear();
}

}  // namespace Tavol::Framework
