/*
 * Pins down the life of objects and components: when callbacks run, in what order, and when memory
 * and handles go. The first half is a table of scripts run by one parameterized test, where each
 * Recorder writes "<object>.<callback>" into a shared log that is compared as a whole. The rest
 * covers handles, path lookup, component search, refused misuse, sibling order and scene switches.
 * Two ideas run through it: Destroy only marks, with the real teardown at the frame's end, and
 * activation calls run at once while Start waits for a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/recorder.h"
#include "tests/support/harness.h"

namespace {

using Engine::Destroy;
using Engine::GameObject;
using Engine::Handle;
using Tavol::Testing::CallLog;
using Tavol::Testing::Harness;
using Tavol::Testing::Recorder;

// One life-cycle scenario: the script builds objects and steps frames, writing
// "|" into the log wherever the expected list has a frame boundary.
struct LifeCycleCase {
    // Also becomes the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    std::function<void(Harness&, CallLog&)> script;
    // The exact log at the moment the script returns, frame marks included.
    CallLog expected;
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const LifeCycleCase& c, std::ostream* os) { *os << c.name; }

class LifeCycleOrder : public ::testing::TestWithParam<LifeCycleCase> {};

// The comparison happens while the world is still alive, so the OnDisable and OnDestroy calls of
// its teardown are not part of any expected list.
TEST_P(LifeCycleOrder, RecordsCallsInContractOrder) {
    CallLog log;  // outlives the world, whose teardown still writes to it
    Harness h;
    GetParam().script(h, log);
    EXPECT_EQ(log, GetParam().expected);
}

// The mark goes in before the step, so entries after a "|" come from that frame or from script
// code following it.
void Frame(Harness& h, CallLog& log) {
    log.push_back("|");
    h.StepFrames(1);
}

// Children "C0".."C<count-1>" of `parent`, each with a Recorder: more than
// a walk keeps on the stack, so the walks over them take the long path.
std::vector<Recorder*> ManyRecordedChildren(GameObject* parent, int count, CallLog& log) {
    // Index i holds the Recorder of "C<i>", which the cases below rely on when they pick a child
    // by number.
    std::vector<Recorder*> out;
    for (int i = 0; i < count; ++i) out.push_back(parent->CreateChild("C" + std::to_string(i))->AddComponent<Recorder>(log));
    return out;
}

// Lists too long to spell out are built by a lambda called on the spot.
const LifeCycleCase kLifeCycleCases[] = {
    {"ParentThenChildOnActiveObjects",
     [](Harness& h, CallLog& log) {
         // Awake and OnEnable run inside AddComponent, before any frame. Within a frame each kind
         // of call finishes for all objects before the next kind begins, so C.Start comes before
         // P.Update.
         GameObject* p = GameObject::Create("P");
         p->AddComponent<Recorder>(log);
         p->CreateChild("C")->AddComponent<Recorder>(log);
         Frame(h, log);
         Frame(h, log);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "|", "P.Start", "C.Start", "P.Update", "C.Update",
      "P.LateUpdate", "C.LateUpdate", "|", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}},
    {"BuiltInactiveThenActivatedGoesParentFirst",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         // Components added under an inactive object get no calls at all, and the first frame
         // stays empty. Activation then gives each object both Awake and OnEnable before moving
         // down to its child.
         p->SetActive(false);
         p->AddComponent<Recorder>(log);
         GameObject* c = p->CreateChild("C");
         c->AddComponent<Recorder>(log);
         c->CreateChild("G")->AddComponent<Recorder>(log);
         Frame(h, log);
         log.push_back("activate");
         p->SetActive(true);
         Frame(h, log);
     },
     {"|", "activate", "P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "G.Awake", "G.OnEnable", "|", "P.Start",
      "C.Start", "G.Start", "P.Update", "C.Update", "G.Update", "P.LateUpdate", "C.LateUpdate", "G.LateUpdate"}},
    {"DeactivateAndReactivateDoNotRepeatAwakeOrStart",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         p->AddComponent<Recorder>(log);
         p->CreateChild("C")->AddComponent<Recorder>(log);
         Frame(h, log);
         log.clear();
         // OnDisable runs inside this call, parent first, so it lands before the frame mark.
         p->SetActive(false);
         Frame(h, log);
         p->SetActive(true);
         Frame(h, log);
     },
     {"P.OnDisable", "C.OnDisable", "|", "P.OnEnable", "C.OnEnable", "|", "P.Update", "C.Update", "P.LateUpdate",
      "C.LateUpdate"}},
    {"InactiveChildStaysQuietWhenParentActivates",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         p->SetActive(false);
         GameObject* c = p->CreateChild("C");
         // C is off by its own flag, so activating P does not reach it; its Recorder does not even
         // get Awake.
         c->SetActive(false);
         c->AddComponent<Recorder>(log);
         p->AddComponent<Recorder>(log);
         p->SetActive(true);
         Frame(h, log);
     },
     {"P.Awake", "P.OnEnable", "|", "P.Start", "P.Update", "P.LateUpdate"}},
    {"DestroyMarksThenFlushesChildrenFirstAtFrameEnd",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         p->AddComponent<Recorder>(log);
         p->CreateChild("C")->AddComponent<Recorder>(log);
         Frame(h, log);
         log.clear();
         // Marked objects still get their Update and LateUpdate in this frame. In the flush
         // OnDisable goes parent first, but OnDestroy goes child first, so a child can still reach
         // its parent there.
         Destroy(p);
         log.push_back("marked");
         Frame(h, log);
         Frame(h, log);
     },
     {"marked", "|", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable",
      "C.OnDestroy", "P.OnDestroy", "|"}},
    {"DestroyDuringUpdateOfASibling",
     [](Harness& h, CallLog& log) {
         GameObject* a = GameObject::Create("A");
         GameObject* b = GameObject::Create("B");
         auto* ra = a->AddComponent<Recorder>(log);
         b->AddComponent<Recorder>(log);
         Frame(h, log);
         log.clear();
         // B comes after A in the update order and still gets its Update, although it is already
         // marked by then.
         ra->onUpdate = [b] { Destroy(b); };
         Frame(h, log);
         // B is freed by now; a hook left in place would pass its dangling pointer to Destroy in
         // the next frame.
         ra->onUpdate = nullptr;
         Frame(h, log);
     },
     {"|", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy", "|", "A.Update",
      "A.LateUpdate"}},
    {"ComponentAddedDuringUpdateJoinsNextFrame",
     [](Harness& h, CallLog& log) {
         GameObject* a = GameObject::Create("A");
         GameObject* n = GameObject::Create("N");
         auto* ra = a->AddComponent<Recorder>(log);
         Frame(h, log);
         log.clear();
         bool added = false;
         // Awake and OnEnable of the new component run nested inside A.Update, while its Start and
         // first Update wait for the next frame. The flag keeps the second frame from adding
         // another one. Capturing it by reference works because no frame runs after the script
         // returns.
         ra->onUpdate = [&log, &added, n] {
             if (added) return;
             added = true;
             n->AddComponent<Recorder>(log);
         };
         Frame(h, log);
         Frame(h, log);
     },
     {"|", "A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate", "|", "N.Start", "A.Update", "N.Update",
      "A.LateUpdate", "N.LateUpdate"}},
    {"ObjectCreatedDuringStartJoinsNextFrame",
     [](Harness& h, CallLog& log) {
         GameObject* a = GameObject::Create("A");
         auto* ra = a->AddComponent<Recorder>(log);
         // S wakes at once, but the running round of Starts does not pick it up; S.Start waits for
         // the next frame.
         ra->onStart = [&log] { GameObject::Create("S")->AddComponent<Recorder>(log); };
         Frame(h, log);
         Frame(h, log);
     },
     {"A.Awake", "A.OnEnable", "|", "A.Start", "S.Awake", "S.OnEnable", "A.Update", "A.LateUpdate", "|", "S.Start",
      "A.Update", "S.Update", "A.LateUpdate", "S.LateUpdate"}},
    {"NeverActiveObjectGetsNoCallbacksWhenDestroyed",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         p->SetActive(false);
         p->AddComponent<Recorder>(log);
         // Without an Awake there is nothing to undo, so neither OnDisable nor OnDestroy is
         // called.
         Destroy(p);
         Frame(h, log);
     },
     {"|"}},
    {"DisabledBeforeStartStartsOnlyWhenEnabled",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         auto* r = p->AddComponent<Recorder>(log);
         // Disabled after Awake but before its first frame: Start is held back, not lost, and runs
         // in the first frame after the component is enabled again.
         r->SetEnabled(false);
         Frame(h, log);
         r->SetEnabled(true);
         Frame(h, log);
     },
     {"P.Awake", "P.OnEnable", "P.OnDisable", "|", "P.OnEnable", "|", "P.Start", "P.Update", "P.LateUpdate"}},
    {"DestroyingOneComponentLeavesItsObject",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         // Both Recorders sit on P and log the same names, so the number of entries tells them
         // apart: two updates in the frame of the Destroy, one in the next.
         auto* first = p->AddComponent<Recorder>(log);
         p->AddComponent<Recorder>(log);
         Frame(h, log);
         log.clear();
         Destroy(first);
         Frame(h, log);
         Frame(h, log);
     },
     {"|", "P.Update", "P.Update", "P.LateUpdate", "P.LateUpdate", "P.OnDisable", "P.OnDestroy", "|", "P.Update",
      "P.LateUpdate"}},
    {"OnDestroyThatDestroysAnotherFlushesBothInOneFrame",
     [](Harness& h, CallLog& log) {
         GameObject* a = GameObject::Create("A");
         GameObject* b = GameObject::Create("B");
         auto* ra = a->AddComponent<Recorder>(log);
         b->AddComponent<Recorder>(log);
         // B is marked while the flush is already running, and the same flush must still take it
         // instead of leaving it for the next frame.
         ra->onDestroy = [b] { Destroy(b); };
         Frame(h, log);
         log.clear();
         Destroy(a);
         Frame(h, log);
         log.push_back(h.Find("B") ? "B left" : "B gone");
     },
     {"|", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "B.OnDisable",
      "B.OnDestroy", "B gone"}},
    {"ChildAddedWhileManySiblingsActivateIsNotVisitedTwice",
     [](Harness&, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         p->SetActive(false);
         std::vector<Recorder*> children = ManyRecordedChildren(p, 12, log);
         // P already counts as active here, so N gets its calls at once, nested in C0's OnEnable.
         // The walk over the siblings must not reach N again afterwards, or its entries would
         // appear a second time at the end.
         children[0]->onEnable = [p, &log] { p->CreateChild("N")->AddComponent<Recorder>(log); };
         p->SetActive(true);
     },
     [] {
         CallLog expected{"C0.Awake", "C0.OnEnable", "N.Awake", "N.OnEnable"};
         for (int i = 1; i < 12; ++i)
             for (const char* hook : {"Awake", "OnEnable"}) expected.push_back("C" + std::to_string(i) + "." + hook);
         return expected;
     }()},
    {"ChildMovedAwayWhileManySiblingsDeactivateKeepsRunning",
     [](Harness& h, CallLog& log) {
         GameObject* p = GameObject::Create("P");
         std::vector<Recorder*> children = ManyRecordedChildren(p, 12, log);
         GameObject* moved = &children[10]->GetGameObject();
         // C0 moves C10 to the root while the walk is still on its way there. C10 is then no
         // longer under P, so the walk must pass it by and leave it active.
         children[0]->onDisable = [moved] { moved->SetParent(nullptr); };
         Frame(h, log);
         log.clear();
         p->SetActive(false);
         log.push_back(moved->ActiveInHierarchy() ? "C10 active" : "C10 off");
     },
     [] {
         CallLog expected;
         // Leaves out 10, the child that was moved away.
         for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) expected.push_back("C" + std::to_string(i) + ".OnDisable");
         expected.push_back("C10 active");
         return expected;
     }()},
    {"ReparentingUnderInactiveParentDisables",
     [](Harness& h, CallLog& log) {
         GameObject* off = GameObject::Create("Off");
         off->SetActive(false);
         GameObject* c = GameObject::Create("C");
         c->AddComponent<Recorder>(log);
         // The move itself changes the active state: under an inactive parent C gets OnDisable at
         // once, and going back to the root brings OnEnable. Start waits until C is active in a
         // frame.
         c->SetParent(off);
         Frame(h, log);
         c->SetParent(nullptr);
         Frame(h, log);
     },
     {"C.Awake", "C.OnEnable", "C.OnDisable", "|", "C.OnEnable", "|", "C.Start", "C.Update", "C.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, LifeCycleOrder, ::testing::ValuesIn(kLifeCycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Between Destroy and the flush a handle still reads as valid, so code that must know earlier has
// to ask IsDestroyed. Marking P is enough for C, whose state follows from its parent.
TEST(GameObjectHandles, ReadAsGoneOnlyAfterTheFlushAndStayGoneWhenSlotsAreReused) {
    CallLog log;
    Harness h;
    GameObject* p = GameObject::Create("P");
    GameObject* c = p->CreateChild("C");
    Handle<GameObject> hp(p);
    Handle<GameObject> hc(c);
    Handle<Recorder> hr(c->AddComponent<Recorder>(log));
    Handle<Engine::Transform> ht(&c->GetTransform());

    Destroy(p);
    EXPECT_TRUE(hp && hc && hr) << "Destroy only marks";
    EXPECT_TRUE(p->IsDestroyed());
    EXPECT_TRUE(c->IsDestroyed()) << "a child of a marked object counts as destroyed";
    h.StepFrames(1);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(ht);
    EXPECT_EQ(hc.Get(), nullptr);

    // New objects take the freed slots; the old handles must not see them.
    for (int i = 0; i < 10; ++i) GameObject::Create("new")->AddComponent<Recorder>(log);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(Handle<GameObject>().Get(), nullptr);
}

// The count is compared with its value before the world, so objects alive elsewhere do not matter.
// The inner block ends the Harness before the second reading, and the persistent object must be
// gone with it too.
TEST(GameObjectHandles, EveryObjectIsFreedWithTheWorld) {
    const size_t before = Engine::LiveObjectCount();
    {
        CallLog log;
        Harness h;
        GameObject* p = GameObject::Create("P");
        for (int i = 0; i < 5; ++i) p->CreateChild("c")->AddComponent<Recorder>(log);
        Engine::DontDestroyOnLoad(GameObject::Create("Kept"));
        h.StepFrames(2);
    }
    EXPECT_EQ(Engine::LiveObjectCount(), before);
}

struct FindCase {
    // Relative to the object "a", whose own name is not part of the path.
    const char* path;
    const char* expectedName;  // nullptr: not found
};

TEST(GameObjectFind, ResolvesNamesAndSlashPaths) {
    Harness h;
    GameObject* a = GameObject::Create("a");
    GameObject* b = a->CreateChild("b");
    b->CreateChild("c");
    GameObject* hidden = a->CreateChild("hidden");
    // Find does not skip inactive objects: "hidden/inner" must resolve.
    hidden->SetActive(false);
    hidden->CreateChild("inner");
    // A child with an empty name tells two cases apart: the empty path finds nothing even though
    // this child exists, while "/d" splits into "" and "d" and resolves through it. "b/" fails
    // because b has no child with an empty name.
    a->CreateChild("")->CreateChild("d");

    const FindCase cases[] = {
        {"b", "b"}, {"b/c", "c"}, {"hidden/inner", "inner"}, {"x", nullptr}, {"b/x", nullptr},
        {"b/c/x", nullptr}, {"", nullptr}, {"/d", "d"}, {"b/", nullptr},
    };
    for (const FindCase& fc : cases) {
        GameObject* found = a->Find(fc.path);
        if (fc.expectedName) {
            ASSERT_NE(found, nullptr) << fc.path;
            EXPECT_EQ(found->Name(), fc.expectedName) << fc.path;
        } else {
            EXPECT_EQ(found, nullptr) << fc.path;
        }
    }
    EXPECT_EQ(h.Find("a/b/c"), b->Find("c"));
    EXPECT_EQ(h.Find("b"), nullptr) << "a path starts at a root";
}

TEST(GameObjectComponents, InChildrenSkipsInactiveUnlessAsked) {
    CallLog log;  // outlives the world, whose teardown still writes to it
    Harness h;
    GameObject* root = GameObject::Create("root");
    // Created first, so the inactive branch comes first in the search; that is why asking for
    // inactive ones returns hiddenRec and not shownRec.
    GameObject* off = root->CreateChild("off");
    off->SetActive(false);
    auto* hiddenRec = off->AddComponent<Recorder>(log);
    auto* shownRec = root->CreateChild("on")->AddComponent<Recorder>(log);

    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), shownRec);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), hiddenRec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The upward search begins at the object itself, so it returns the object's own Transform, not
    // root's.
    EXPECT_EQ(shownRec->GetGameObject().GetComponentInParent<Engine::Transform>(), &shownRec->GetTransform());
}

TEST(GameObjectMisuse, FailsLoudlyNamingTheFix) {
    CallLog log;  // outlives the world, whose teardown still writes to it
    Harness h;
    GameObject* a = GameObject::Create("a");
    GameObject* b = a->CreateChild("b");
    // Both this and the next call would make a cycle in the hierarchy.
    EXPECT_THROW(a->SetParent(b), Engine::UsageError);
    EXPECT_THROW(a->SetParent(a), Engine::UsageError);
    EXPECT_EQ(b->Parent(), a) << "a refused SetParent changes nothing";
    EXPECT_THROW(Destroy(&a->GetTransform()), Engine::UsageError);
    // Layers run from 0 to 31; the values just outside are refused and 31 is accepted.
    EXPECT_THROW(a->SetLayer(32), Engine::UsageError);
    EXPECT_THROW(a->SetLayer(-1), Engine::UsageError);
    a->SetLayer(31);
    EXPECT_EQ(a->Layer(), 31);
    // A component made directly, not through AddComponent, has no object to belong to and throws.
    EXPECT_THROW(Recorder outside(log), Engine::UsageError);
    // EXPECT_THROW cannot look at the message, so this checks by hand that it tells the caller
    // what to do instead.
    try {
        Destroy(&b->GetTransform());
        ADD_FAILURE() << "destroying a Transform must throw";
    } catch (const Engine::UsageError& e) {
        EXPECT_NE(std::string(e.what()).find("destroy the GameObject instead"), std::string::npos) << e.what();
    }

    // Building under an object that is being destroyed.
    auto* r = a->AddComponent<Recorder>(log);
    r->onDestroy = [a] { a->CreateChild("late"); };
    Destroy(a);
    // The error thrown inside OnDestroy comes out of the frame step; it is not swallowed by the
    // flush.
    EXPECT_THROW(h.StepFrames(1), Engine::UsageError);
}

TEST(GameObjectMisuse, DontDestroyOnLoadOfAChildIsRefused) {
    Harness h;
    GameObject* a = GameObject::Create("a");
    GameObject* b = a->CreateChild("b");
    // Unlike the misuse above, this is refused without an exception: the child keeps its parent
    // and its scene.
    Engine::DontDestroyOnLoad(b);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_FALSE(b->GetScene().IsPersistent());
}

TEST(GameObjectHierarchy, SiblingIndexOrdersChildren) {
    Harness h;
    GameObject* p = GameObject::Create("p");
    GameObject* x = p->CreateChild("x");
    GameObject* y = p->CreateChild("y");
    GameObject* z = p->CreateChild("z");
    // The order goes x y z, then z x y, then z y x after x moves last. Index 99 is past the end
    // and is clamped to the last place, giving z x y.
    z->SetAsFirstSibling();
    EXPECT_EQ(p->Child(0), z);
    x->SetAsLastSibling();
    EXPECT_EQ(p->Child(2), x);
    y->SetSiblingIndex(99);
    EXPECT_EQ(p->Child(2), y);
    EXPECT_EQ(y->SiblingIndex(), 2);
}

// --- Scenes

class SceneSwitch : public ::testing::Test {
protected:
    // Registering only stores the builders; the objects are made when a scene is loaded. The
    // builder for A writes to the fixture's log, which therefore has to outlive the world.
    void SetUp() override {
        h.App().Scenes().Register("A", [this](Engine::Scene&) {
            GameObject::Create("InA")->AddComponent<Recorder>(log);
        });
        h.App().Scenes().Register("B", [](Engine::Scene&) { GameObject::Create("InB"); });
    }
    CallLog log;  // outlives the world, whose teardown still writes to it
    Harness h;
};

TEST_F(SceneSwitch, DestroysTheOldRootsAndKeepsPersistentOnes) {
    ASSERT_TRUE(h.App().Scenes().Load("A"));
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Recorder>(log);
    Engine::DontDestroyOnLoad(kept);
    // A handle, because the object is freed by the next Load and a raw pointer could not be asked
    // whether it is gone.
    Handle<GameObject> inA(h.Find("InA"));
    ASSERT_TRUE(inA);
    // Gets the Start calls over with, so the last check can show that the switch gives Kept no
    // second Awake, OnEnable or Start.
    h.StepFrames(1);
    log.clear();

    // Outside a frame the switch happens inside Load: the old roots are already torn down and the
    // new ones built when it returns.
    ASSERT_TRUE(h.App().Scenes().Load("B"));
    EXPECT_EQ(log, (CallLog{"InA.OnDisable", "InA.OnDestroy"}));
    EXPECT_FALSE(inA);
    EXPECT_EQ(h.App().Scenes().ActiveScene().Name(), "B");
    EXPECT_NE(h.Find("InB"), nullptr);
    EXPECT_EQ(h.Find("Kept"), kept);
    EXPECT_TRUE(kept->GetScene().IsPersistent());
    log.clear();
    h.StepFrames(1);
    EXPECT_EQ(log, (CallLog{"Kept.Update", "Kept.LateUpdate"})) << "a kept object runs on in the new scene";
}

// The failed lookup must come before any teardown, so scene A and its objects are still there.
TEST_F(SceneSwitch, UnknownNameChangesNothing) {
    ASSERT_TRUE(h.App().Scenes().Load("A"));
    EXPECT_FALSE(h.App().Scenes().Load("Nowhere"));
    EXPECT_EQ(h.App().Scenes().ActiveScene().Name(), "A");
    EXPECT_NE(h.Find("InA"), nullptr);
}

TEST_F(SceneSwitch, LoadDuringUpdateSwitchesAtTheFrameEnd) {
    ASSERT_TRUE(h.App().Scenes().Load("A"));
    auto* r = h.Find("InA")->GetComponent<Recorder>();
    h.StepFrames(1);
    log.clear();
    // Called inside a frame, Load only takes note of the request. InA still gets its LateUpdate,
    // and its teardown follows at the frame's end, so the component whose callback asked for the
    // switch is not freed while it runs.
    r->onUpdate = [this] { h.App().Scenes().Load("B"); };
    h.StepFrames(1);
    EXPECT_EQ(log, (CallLog{"InA.Update", "InA.LateUpdate", "InA.OnDisable", "InA.OnDestroy"}));
    EXPECT_EQ(h.App().Scenes().ActiveScene().Name(), "B");
}

}  // namespace
