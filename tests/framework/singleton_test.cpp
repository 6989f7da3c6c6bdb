/*
 * Checks the ways to reach one shared instance: plain singletons made on first request, a separate
 * accessor for types that do not derive from Singleton, and components that live on a scene
 * object. Plain instances are held in static state that outlives a test, so counts are compared
 * with a baseline where a type may have been used before. The component tests run inside a Harness
 * and look the object up by name or path, stepping a frame wherever a destruction or scene load
 * has to take effect. FindSceneObject, the slash-path lookup, is tested by itself as well.
 */
#include "framework/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "framework/scene_singleton.h"
#include "tests/support/harness.h"

namespace Tavol::Framework {
namespace {

// Each test uses singleton types of its own: their state is static.

class ServerClient : public Singleton<ServerClient> {
public:
    // Counts constructions over the whole process, so a test compares it with a value read
    // beforehand and not with zero.
    static inline int sCreated = 0;
    int inits = 0;
    void OnSingletonInit() override { ++inits; }

private:
    // The constructor is private, so the creator needs friendship to build the instance.
    friend class Tavol::Framework::SingletonCreator;
    ServerClient() { ++sCreated; }
};

TEST(SingletonTest, InstanceIsMadeOnceAndInitialisedOnce) {
    ServerClient::Instance()->OnDestroy();  // start from a forgotten instance
    // Read after the reset above, so the first Instance below must raise it by one and the one
    // after OnDestroy by two.
    const int created = ServerClient::sCreated;
    ServerClient* first = ServerClient::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ServerClient::Instance(), first);
    EXPECT_EQ(ServerClient::sCreated, created + 1);
    EXPECT_EQ(first->inits, 1);
    first->OnDestroy();  // forgotten: the next Instance makes a new one
    ServerClient* second = ServerClient::Instance();
    // The first object is still allocated, so a new one cannot share its address.
    EXPECT_NE(second, first);
    EXPECT_EQ(ServerClient::sCreated, created + 2);
    EXPECT_EQ(first->inits, 1);  // the forgotten one is still a valid object
}

class QuittingService : public Singleton<QuittingService> {
    friend class Tavol::Framework::SingletonCreator;
    QuittingService() { ++sCreated; }

public:
    static inline int sCreated = 0;
};

// Quitting leaves a static flag set for this type, which is why the type serves this test alone.
TEST(SingletonTest, AfterTheQuitHookNothingIsMadeOrAnswered) {
    QuittingService* service = QuittingService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(QuittingService::IsApplicationQuit());
    // From here Instance answers null. It is asked twice, and the count of 1 shows that neither
    // call constructed anything.
    service->OnApplicationQuit();
    EXPECT_TRUE(QuittingService::IsApplicationQuit());
    EXPECT_EQ(QuittingService::Instance(), nullptr);
    EXPECT_EQ(QuittingService::Instance(), nullptr);
    EXPECT_EQ(QuittingService::sCreated, 1);
}

// Stores itself as the instance when someone else (the architecture) makes it.
class ConfigLike : public Singleton<ConfigLike> {
public:
    // Runs before anyone asks for the instance, so Instance finds the pointer set and creates
    // nothing.
    ConfigLike() { mInstance = this; }
};

TEST(SingletonTest, ASubclassMayStoreItselfFromItsConstructor) {
    ConfigLike owned;
    EXPECT_EQ(ConfigLike::Instance(), &owned);
}

// Derives from the interface only; SingletonProperty holds the instance on its behalf.
class SharedPoolLike : public ISingleton {
public:
    // Atomic, because constructors would run on several threads at once if the creation guard
    // failed, and the count must still be right then.
    static inline std::atomic<int> sCreated{0};
    void OnSingletonInit() override { ++inits; }
    int inits = 0;

private:
    friend class Tavol::Framework::SingletonCreator;
    SharedPoolLike() {
        ++sCreated;
        // Widen the window in which a second thread could also create one.
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    }
};

TEST(SingletonPropertyTest, ManyThreadsAskingAtOnceMakeOneInstance) {
    constexpr int kThreads = 8;
    for (int round = 0; round < 5; ++round) {
        // Drops the instance of the previous round, so every round races for a fresh creation.
        SingletonProperty<SharedPoolLike>::Dispose();
        const int before = SharedPoolLike::sCreated.load();
        // One slot per thread: no two threads write the same element, and the slots are read only
        // after the joins, so no lock is needed.
        std::vector<SharedPoolLike*> seen(kThreads, nullptr);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The index is captured by value because the loop goes on changing i while the threads
            // run.
            threads.emplace_back([&, i] {
                while (!go.load()) std::this_thread::yield();
                seen[i] = SingletonProperty<SharedPoolLike>::Instance();
            });
        }
        // Released once all threads exist, so they reach Instance close together and do not arrive
        // one by one as they start.
        go.store(true);
        for (auto& t : threads) t.join();
        EXPECT_EQ(SharedPoolLike::sCreated.load(), before + 1) << "round " << round;
        for (auto* p : seen) EXPECT_EQ(p, seen[0]);
        EXPECT_EQ(seen[0]->inits, 1);
    }
}

TEST(SingletonPropertyTest, DisposeFromAnotherThreadLeavesEarlierPointersValid) {
    SharedPoolLike* first = SingletonProperty<SharedPoolLike>::Instance();
    // Joined before the next Instance call, so the disposal is certain to have happened by then.
    std::thread worker([] { SingletonProperty<SharedPoolLike>::Dispose(); });
    worker.join();
    SharedPoolLike* second = SingletonProperty<SharedPoolLike>::Instance();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->inits, 1);  // still readable
}

// ---- component singletons ---------------------------------------------------------

class AdWrapper : public SceneSingleton<AdWrapper> {
public:
    int inits = 0;
    void OnSingletonInit() override { ++inits; }
};

TEST(SceneSingletonTest, SameComponentUntilItsObjectIsDestroyed) {
    Testing::Harness h;
    AdWrapper* first = AdWrapper::Instance();
    EXPECT_EQ(AdWrapper::Instance(), first);
    // With no such component in the scene, Instance builds an object named after the type.
    EXPECT_EQ(first->GetGameObject().Name(), "AdWrapper");
    EXPECT_EQ(first->inits, 1);
    // The destruction takes effect during the stepped frame. After it Instance must notice that
    // its stored component is gone and build another.
    Engine::Destroy(&first->GetGameObject());
    h.StepFrames(1);
    AdWrapper* second = AdWrapper::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGameObject().Name(), "AdWrapper");
    EXPECT_EQ(h.Find("AdWrapper"), &second->GetGameObject());
    EXPECT_EQ(second->inits, 1);

    // Dispose takes the whole object with it, so the name is no longer found after a frame.
    second->Dispose();
    h.StepFrames(1);
    EXPECT_EQ(h.Find("AdWrapper"), nullptr);
}

class CameraLike : public SceneSingleton<CameraLike> {
public:
    int inits = 0;
    void OnSingletonInit() override { ++inits; }
};

TEST(SceneSingletonTest, ALiveComponentInTheSceneIsTakenAndInitialisedOnce) {
    Testing::Harness h;
    Engine::GameObject* rig = Engine::GameObject::Create("CameraRig");
    // Placed by hand before the first Instance call, which must adopt it. The count of 1 below
    // covers both calls, so adoption initialises it once.
    CameraLike* placed = rig->AddComponent<CameraLike>();
    EXPECT_EQ(CameraLike::Instance(), placed);
    EXPECT_EQ(CameraLike::Instance(), placed);
    EXPECT_EQ(placed->inits, 1);
    EXPECT_EQ(h.Find("CameraLike"), nullptr);  // nothing new was built
}

class AudioLike : public SceneSingleton<AudioLike> {
public:
    // Replaces the type name as the place to build: Instance creates Managers with a child Audio,
    // and the component sits on the child.
    static constexpr SceneSingletonPathAttribute kSceneSingletonPath{"Managers/Audio"};
};

TEST(SceneSingletonTest, APathAttributeBuildsThePath) {
    Testing::Harness h;
    AudioLike* audio = AudioLike::Instance();
    Engine::GameObject* object = h.Find("Managers/Audio");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(&audio->GetGameObject(), object);
    // Built objects survive a scene switch.
    h.App().Scenes().Register("Game", [](Engine::Scene&) {});
    h.App().Scenes().Load("Game");
    h.StepFrames(1);
    EXPECT_EQ(AudioLike::Instance(), audio);
}

class QuitAware : public SceneSingleton<QuitAware> {};

TEST(SceneSingletonTest, QuitDestroysTheInstanceAndSetsTheFlag) {
    {
        // The inner scope destroys this Harness before the second one is built.
        Testing::Harness h;
        QuitAware::Instance();
        EXPECT_FALSE(QuitAware::IsApplicationQuit());
        h.App().Shutdown();
        EXPECT_TRUE(QuitAware::IsApplicationQuit());
    }
    Testing::Harness again;
    // A plain Singleton answers null after quitting; a component singleton can be made again in
    // the next run.
    EXPECT_NE(QuitAware::Instance(), nullptr);  // the component base keeps creating
}

TEST(FindSceneObjectTest, WalksAndBuildsSlashPaths) {
    struct Case {
        const char* name;
        const char* existing;  // built first, "" for none
        const char* path;
        bool build;
        const char* expectedFound;  // "" when nothing is expected
    };
    const Case cases[] = {
        {"builds both parts", "", "A/B", true, "A/B"},
        {"nothing without build", "", "A/B", false, ""},
        {"finds what exists", "A/B", "A/B", false, "A/B"},
        {"builds only the missing tail", "A", "A/B/C", true, "A/B/C"},
        {"empty path gives nothing", "", "", true, ""},
        {"an empty part is a part", "", "A//B", true, "A//B"},
    };
    for (const Case& c : cases) {
        Testing::Harness h;
        // The starting objects are made by the same function with building switched on.
        if (*c.existing) FindSceneObject(c.existing, true, false);
        // Counted after the setup, so an unchanged number at the end shows that the existing root
        // was reused and not doubled.
        const size_t roots = h.App().Scenes().ActiveScene().RootCount();
        Engine::GameObject* found = FindSceneObject(c.path, c.build, false);
        if (!*c.expectedFound) {
            EXPECT_EQ(found, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        std::string path = found->Name();
        // Rebuilds the path from the found object up to its root. For "A//B" it goes from "B" to
        // "/B" to "A//B", so the unnamed middle object is seen too.
        for (Engine::GameObject* p = found->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
        EXPECT_EQ(path, c.expectedFound) << c.name;
        if (*c.existing) EXPECT_EQ(h.App().Scenes().ActiveScene().RootCount(), roots) << c.name;
    }
}

TEST(FindSceneObjectTest, TheFirstPartMatchesAnyActiveObjectAndDontDestroyKeepsIt) {
    Testing::Harness h;
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    Engine::GameObject* deep = root->CreateChild("UI");
    // The object is a child of Root, yet its bare name finds it: the first part is not limited to
    // root objects.
    EXPECT_EQ(FindSceneObject("UI", false, false), deep);
    deep->SetActive(false);
    EXPECT_EQ(FindSceneObject("UI", false, false), nullptr);

    // The last argument asks for persistence. It is checked on the parent, the root of the built
    // path.
    Engine::GameObject* kept = FindSceneObject("Kept/Child", true, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Parent()->GetScene().IsPersistent());
}

class LoaderLike : public ReplaceableSceneSingleton<LoaderLike> {};

TEST(ReplaceableSceneSingletonTest, TheNewerDestroysTheOlder) {
    Testing::Harness h;
    h.StepFrames(1);
    LoaderLike* older = Engine::GameObject::Create("Old")->AddComponent<LoaderLike>();
    EXPECT_EQ(LoaderLike::Instance(), older);
    // A frame passes between the two so that the clock moves on; the strict comparison of their
    // initialisation times needs that.
    h.StepFrames(1);
    LoaderLike* newer = Engine::GameObject::Create("New")->AddComponent<LoaderLike>();
    EXPECT_GT(newer->InitializationTime, older->InitializationTime);
    h.StepFrames(1);
    EXPECT_EQ(h.Find("Old"), nullptr);
    EXPECT_NE(h.Find("New"), nullptr);
    EXPECT_EQ(LoaderLike::Instance(), newer);
}

}  // namespace
}  // namespace Tavol::Framework
