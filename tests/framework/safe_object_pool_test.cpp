/*
 * Exercises the object pools: the capped SafeObjectPool and the records built on it, the list
 * pools, the pool with get and release actions, and the caches that file items under a key. Reuse
 * is proved by identity: a test keeps an object's raw address, gives the object back and expects
 * the same address from the next request. Some state is shared by the whole process, so the
 * SafeObjectPool fixture disposes of the pool before each test, and the counter checks measure
 * against values read at their start.
 */
#include "framework/safe_object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "framework/common_pool.h"
#include "framework/game_simple_pool.h"
#include "framework/list_pool.h"
#include "framework/object_pool.h"
#include "tests/framework/log_capture.h"

namespace Tavol::Framework {
namespace {

// A pooled record that counts how often the pool handed it back.
struct SearchKey : IPoolable {
    // Static, so the count outlives the objects: a refused object is destroyed, yet its OnRecycled
    // call can still be checked.
    static inline int sRecycledCalls = 0;
    int value = 0;
    void OnRecycled() override {
        ++sRecycledCalls;
        value = 0;
    }
};

class SafeObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool is shared, so objects or a cap left by an earlier test would change the counts.
        // The pointer is fetched only after Dispose, here and wherever a test disposes again.
        SafeObjectPool<SearchKey>::Dispose();
        pool = SafeObjectPool<SearchKey>::Instance();
        SearchKey::sRecycledCalls = 0;
    }
    // Allocates n objects (all new on an empty pool) and recycles them, answering the results.
    std::vector<bool> RecycleNew(int n) {
        std::vector<std::unique_ptr<SearchKey>> out;
        // The objects are made directly and not taken from the pool, so recycling them adds to
        // whatever is already cached. All exist before the first is recycled.
        for (int i = 0; i < n; ++i) out.push_back(std::make_unique<SearchKey>());
        std::vector<bool> results;
        for (auto& obj : out) results.push_back(pool->Recycle(std::move(obj)));
        return results;
    }
    SafeObjectPool<SearchKey>* pool = nullptr;
};

TEST_F(SafeObjectPoolTest, DefaultCapOfTwelveRefusesTheThirteenthButStillCallsOnRecycled) {
    EXPECT_EQ(pool->MaxCacheCount(), 12);
    std::vector<bool> results = RecycleNew(13);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(results[i]) << i;
    EXPECT_FALSE(results[12]);
    EXPECT_EQ(pool->CurCount(), 12);
    // Thirteen calls for twelve cached objects: the hook runs before the cap turns the last one
    // away, so its cleanup cannot be taken as proof that an object was kept.
    EXPECT_EQ(SearchKey::sRecycledCalls, 13);
}

TEST_F(SafeObjectPoolTest, InitCapsAndFills) {
    struct Case {
        // The first two are passed to Init; the other two are the count and cap expected
        // afterwards.
        int maxCount, initCount, cached, cap;
    };
    const Case cases[] = {
        {5, 8, 5, 5},   // fill never goes above a positive cap
        {0, 8, 8, 0},   // 0 means no cap
        {20, 3, 3, 20},
        {-1, 2, 2, -1},
    };
    // With {5, 8} the fill stops at 5. With {-1, 2} both objects are made and the cap reads back
    // as -1, so a negative cap does not limit the fill either.
    for (const Case& c : cases) {
        SafeObjectPool<SearchKey>::Dispose();
        pool = SafeObjectPool<SearchKey>::Instance();
        pool->Init(c.maxCount, c.initCount);
        EXPECT_EQ(pool->CurCount(), c.cached) << c.maxCount << "," << c.initCount;
        EXPECT_EQ(pool->MaxCacheCount(), c.cap);
    }
    // Without a cap, far more than twelve are kept.
    SafeObjectPool<SearchKey>::Dispose();
    pool = SafeObjectPool<SearchKey>::Instance();
    pool->Init(0, 0);
    // Thirty is well above the default cap of twelve, so a pool that fell back to the default
    // would refuse eighteen of them.
    std::vector<bool> results = RecycleNew(30);
    EXPECT_EQ(std::count(results.begin(), results.end(), true), 30);
}

TEST_F(SafeObjectPoolTest, LoweringTheCapDropsTheSurplus) {
    RecycleNew(10);
    // Six of the ten cached objects are dropped at once, not at the next Recycle. Lifting the cap
    // afterwards brings none back, so twenty more make 24.
    pool->SetMaxCacheCount(4);
    EXPECT_EQ(pool->CurCount(), 4);
    pool->SetMaxCacheCount(0);  // no cap: nothing dropped, more accepted
    EXPECT_EQ(pool->CurCount(), 4);
    RecycleNew(20);
    EXPECT_EQ(pool->CurCount(), 24);
}

TEST_F(SafeObjectPoolTest, RecycleRefusesNullAndAlreadyRecycledObjects) {
    std::unique_ptr<SearchKey> key = pool->Allocate();
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->IsRecycled());
    key->value = 7;
    // The address stays valid after the move only because the pool accepts the object and owns it
    // from then on.
    SearchKey* raw = key.get();
    EXPECT_TRUE(pool->Recycle(std::move(key)));
    EXPECT_TRUE(raw->IsRecycled());
    EXPECT_EQ(raw->value, 0);  // OnRecycled ran

    EXPECT_FALSE(pool->Recycle(nullptr));
    auto marked = std::make_unique<SearchKey>();
    // Setting the mark by hand stands for an object that is already cached. Accepting it again
    // could give one object to two owners.
    marked->SetIsRecycled(true);
    EXPECT_FALSE(pool->Recycle(std::move(marked)));
    // Only the first Recycle counted; neither refusal changed the cache.
    EXPECT_EQ(pool->CurCount(), 1);

    // The cached object comes back, no longer marked.
    std::unique_ptr<SearchKey> again = pool->Allocate();
    EXPECT_EQ(again.get(), raw);
    EXPECT_FALSE(again->IsRecycled());
}

TEST_F(SafeObjectPoolTest, InstanceFromManyThreadsMakesOnePool) {
    SafeObjectPool<SearchKey>::Dispose();
    std::vector<SafeObjectPool<SearchKey>*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes its own element of a vector that no longer grows, so the results need
        // no lock. They are read only after every thread has been joined.
        threads.emplace_back([&seen, i] { seen[i] = SafeObjectPool<SearchKey>::Instance(); });
    }
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(SafeObjectPool<SearchKey>::Instance(), seen[0]);
}

TEST(PoolTest, FactoryMethodMakesObjectsWhenTheCacheIsEmpty) {
    SafeObjectPool<SearchKey>::Dispose();
    auto* pool = SafeObjectPool<SearchKey>::Instance();
    int made = 0;
    pool->SetFactoryMethod([&made] {
        auto key = std::make_unique<SearchKey>();
        key->value = ++made * 100;
        return key;
    });
    // The returned object is destroyed at the end of the statement and not recycled, so the cache
    // stays empty and the next call reaches the factory again, for 200.
    EXPECT_EQ(pool->Allocate()->value, 100);
    EXPECT_EQ(pool->Allocate()->value, 200);
}

// A self-pooling record.
struct Spark : PoolableObject<Spark> {
    int recycled = 0;

protected:
    // Recycle2Cache reaches this hook, and the count shows that it ran once for one return.
    void OnRecycle() override { ++recycled; }
};

TEST(PoolableObjectTest, RecycledInstanceIsHandedOutAgain) {
    std::unique_ptr<Spark> spark = Spark::Allocate();
    Spark* raw = spark.get();
    Spark::Recycle2Cache(std::move(spark));
    EXPECT_TRUE(raw->InPool());
    EXPECT_EQ(raw->recycled, 1);
    std::unique_ptr<Spark> again = Spark::Allocate();
    EXPECT_EQ(again.get(), raw);
    EXPECT_FALSE(again->InPool());
}

// A record that sends itself back when its owner lets go.
struct OpenRecord : PooledRecord<OpenRecord> {
    std::string name;
    // Not reset in OnRecycled, unlike the name, so it counts the returns over the object's whole
    // life.
    int recycled = 0;
    void OnRecycled() override {
        name.clear();
        ++recycled;
    }
};

TEST(PooledRecordTest, DroppingTheOwnerSendsTheRecordBackAndAFullPoolDeletesIt) {
    SafeObjectPool<OpenRecord>* pool = SafeObjectPool<OpenRecord>::Instance();
    // With room for one, the two drops below take different paths: the first record is cached, and
    // the second finds the pool full.
    pool->SetMaxCacheCount(1);
    OpenRecord::Ptr record = OpenRecord::Allocate();
    record->name = "panel";
    OpenRecord* first = record.get();
    OpenRecord::Ptr other = OpenRecord::Allocate();
    // This one must go first. It takes the only place and stays alive in the pool, which is what
    // allows the checks through its raw pointer.
    record.reset();
    other.reset();  // the pool is full: this one is deleted
    EXPECT_EQ(pool->CurCount(), 1);
    EXPECT_TRUE(first->IsRecycled());
    EXPECT_EQ(first->name, "");
    EXPECT_EQ(first->recycled, 1);
    // Sending a cached record back again changes nothing.
    first->Recycle2Cache();
    EXPECT_EQ(pool->CurCount(), 1);
    EXPECT_EQ(first->recycled, 1);

    OpenRecord::Ptr again = OpenRecord::Allocate();
    EXPECT_EQ(again.get(), first);
    EXPECT_FALSE(again->IsRecycled());
    // A shared owner keeps the deleter: the last holder sends it back.
    std::shared_ptr<OpenRecord> shared = std::move(again);
    std::shared_ptr<OpenRecord> copy = shared;
    shared.reset();
    EXPECT_EQ(pool->CurCount(), 0);
    copy.reset();
    EXPECT_EQ(pool->CurCount(), 1);
    // Puts the default cap back, since the pool is shared with other code in the process.
    pool->SetMaxCacheCount(12);
}

TEST(FrameworkListPoolTest, ReleasedListComesBackEmpty) {
    auto list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    std::vector<int>* raw = list.get();
    Release2Pool(std::move(list));
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());
    ListPool<int>::Release(nullptr);  // harmless
}

TEST(CommonListPoolTest, CountersFollowGetAndReleaseAndNeverGoBelowZero) {
    using Tavol::Common::ListPool;
    // The counters are read through ListPool<> but also move for ListPool<float>, so other tests'
    // lists may be in them. Only differences from these values are checked.
    const int active0 = ListPool<>::pCountActive();
    const int inactive0 = ListPool<>::pCountInactive();

    EXPECT_EQ(ListPool<float>::Release(nullptr), nullptr);
    EXPECT_EQ(ListPool<>::pCountActive(), active0);
    EXPECT_EQ(ListPool<>::pCountInactive(), inactive0);

    auto a = ListPool<float>::Get();
    auto b = ListPool<float>::Get();
    EXPECT_EQ(ListPool<>::pCountActive(), active0 + 2);
    a->push_back(1.0f);
    // Release returns null, so the caller can clear its own variable in the same statement that
    // gives the list away.
    a = ListPool<>::Release(std::move(a));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(ListPool<>::pCountActive(), active0 + 1);
    EXPECT_EQ(ListPool<>::pCountInactive(), inactive0 + 1);

    // Get takes the cached list, cleared.
    auto c = ListPool<float>::Get();
    EXPECT_TRUE(c->empty());
    EXPECT_EQ(ListPool<>::pCountInactive(), inactive0);

    // The count stops at zero instead of going negative. This comes after the checks that use the
    // starting value, which no longer holds from here on.
    ListPool<>::ModifyCountActive(-1000000);
    EXPECT_EQ(ListPool<>::pCountActive(), 0);

    auto kept = std::make_unique<std::vector<float>>(3, 1.0f);
    std::vector<float>* keptRaw = kept.get();
    // A list that is passed in comes back as the same object; null is replaced by a new list, so
    // the result can be used without a check.
    EXPECT_EQ(ListPool<>::SafeGet(std::move(kept)).get(), keptRaw);
    EXPECT_NE(ListPool<>::SafeGet<float>(nullptr), nullptr);
}

TEST(CommonObjectPoolTest, ActionsRunAndCountsAddUp) {
    struct Thing {
        int gets = 0, releases = 0;
    };
    // The pool is local, so its own counts can be checked as plain numbers. ObjectPoolInfo counts
    // across pools and needs a starting value.
    Tavol::Common::ObjectPool<Thing> pool([](Thing& t) { ++t.gets; }, [](Thing& t) { ++t.releases; });
    const int active0 = Tavol::Common::ObjectPoolInfo::pCountActive();
    auto a = pool.Get();
    auto b = pool.Get();
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.countActive(), 2);
    EXPECT_EQ(Tavol::Common::ObjectPoolInfo::pCountActive(), active0 + 2);
    Thing* raw = a.get();
    pool.Release(std::move(a));
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    auto again = pool.Get();
    EXPECT_EQ(again.get(), raw);
    // The get action runs on a reused object as well as on a new one: two gets and one release for
    // this object.
    EXPECT_EQ(again->gets, 2);
    EXPECT_EQ(again->releases, 1);
    EXPECT_EQ(pool.CountAll(), 2);  // reused, not made
}

TEST(GameSimplePoolTest, ItemsComeBackLastInFirstOutAndDuplicatesAreRefused) {
    GameSimplePool pool;
    Testing::LogCapture log;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    pool.CacheItem("fx", a);
    pool.CacheItem("fx", b);
    // The third call is refused: it leaves two items and logs one warning that names the key.
    pool.CacheItem("fx", a);
    EXPECT_EQ(log.Count("对象已在缓存列表,sign fx"), 1);
    ASSERT_NE(pool.GetItems("fx"), nullptr);
    EXPECT_EQ(pool.GetItems("fx")->size(), 2u);
    EXPECT_TRUE(pool.CheckItemHasCache("fx", a));

    EXPECT_EQ(pool.GetItem("fx").As<int>(), b);
    EXPECT_EQ(pool.GetItem("fx").As<int>(), a);
    // A used-up key and an unknown key both give an empty item. Only GetItems tells an unknown key
    // apart, by returning null.
    EXPECT_FALSE(pool.GetItem("fx"));
    EXPECT_FALSE(pool.GetItem("never"));
    EXPECT_EQ(pool.GetItems("never"), nullptr);

    // Reading an item back as another type gives nothing.
    pool.CacheItem("fx", a);
    EXPECT_EQ(pool.GetItem("fx").As<float>(), nullptr);
}

TEST(GameSimplePoolTest, ClearOnePoolCallsOncePerItemThenEmpties) {
    GameSimplePool pool;
    for (int i = 0; i < 3; ++i) pool.CacheItem("fx", std::make_shared<int>(i));
    int calls = 0;
    pool.ClearOnePool("fx", [&calls] { ++calls; });
    EXPECT_EQ(calls, 3);
    // The key keeps its list, now empty, so GetItems still returns a pointer here. ClearAllCache,
    // tested below, removes the lists too.
    EXPECT_TRUE(pool.GetItems("fx")->empty());
    pool.ClearOnePool("none", [&calls] { ++calls; });
    EXPECT_EQ(calls, 3);
}

TEST(GameSimplePoolTest, SpareListsAreFiledByItemType) {
    GameSimplePool pool;
    auto ints = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    pool.CacheOneList(ints);
    EXPECT_TRUE(ints->empty());
    // Asking for another type must not use up the spare int list, which the next line still
    // expects to get.
    EXPECT_EQ(pool.getOrCreateOneList<float>()->size(), 0u);  // another type: a new list
    EXPECT_EQ(pool.getOrCreateOneList<int>(), ints);
    EXPECT_NE(pool.getOrCreateOneList<int>(), ints);

    std::vector<std::shared_ptr<std::vector<int>>> group{std::make_shared<std::vector<int>>(2, 5),
                                                         std::make_shared<std::vector<int>>(1, 6)};
    // Files each inner list as a spare and empties the outer container, so the caller keeps no
    // reference through it to lists that may be handed out again.
    pool.cacheGroupChildList(group);
    EXPECT_TRUE(group.empty());
    std::map<std::string, std::shared_ptr<std::vector<int>>> dic{{"a", std::make_shared<std::vector<int>>(1, 1)}};
    pool.cacheDicChildList(dic);
    EXPECT_TRUE(dic.empty());
    // Two lists from the group and one from the map. The earlier spare was already taken out, and
    // lists are filed under their vector type's name.
    EXPECT_EQ(pool.GetItems(typeid(std::vector<int>).name())->size(), 3u);

    pool.SetCacheValue("k", ints);
    EXPECT_EQ(pool.GetCacheVale("k").As<std::vector<int>>(), ints);
    pool.ClearAllCache();
    EXPECT_FALSE(pool.GetCacheVale("k"));
    EXPECT_EQ(pool.GetItems(typeid(std::vector<int>).name()), nullptr);
}

TEST(CommonPoolTest, ItemsGoBackToTheirKeyAndDoubleHandOutThrows) {
    int created = 0;
    std::vector<std::string> released;
    CommonPool<std::string, std::shared_ptr<std::string>> pool(
        [&created](const std::string& key) {
            ++created;
            return std::make_shared<std::string>(key);
        },
        [&released](const std::shared_ptr<std::string>& item) { released.push_back(*item); });

    auto a = pool.GetInstange("a");
    pool.Release(a);
    EXPECT_EQ(pool.SpareCount("a"), 1u);
    EXPECT_EQ(pool.GetInstange("a"), a);  // reused
    // Still 1: the second request for "a" took the spare and did not call the creator.
    EXPECT_EQ(created, 1);
    EXPECT_NE(pool.GetInstange("b"), a);

    // An item the pool never handed out only gets the release action.
    auto stranger = std::make_shared<std::string>("x");
    // The pool has no key on record for this item, so it cannot become a spare, not even under its
    // own text "x". The release action still runs.
    pool.Release(stranger);
    EXPECT_EQ(pool.SpareCount("x"), 0u);
    EXPECT_EQ(released, (std::vector<std::string>{"a", "x"}));

    // The same item out twice: the creator hands back one it already gave.
    CommonPool<int, int*> bad([](const int&) {
        // Static, so every key gets the same address. The item for key 1 is still out when key 2
        // asks, and one item cannot be on loan under two keys.
        static int shared = 0;
        return &shared;
    });
    bad.GetInstange(1);
    EXPECT_THROW(bad.GetInstange(2), std::logic_error);
}

}  // namespace
}  // namespace Tavol::Framework
