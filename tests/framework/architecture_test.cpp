/*
 * Exercises the architecture from its lazy creation through registration, lookup, commands,
 * queries and events. Each test sets the registration hook of its own architecture type and then
 * calls Interface(), which creates the instance and runs the hook, so the hook has to be in place
 * before that first call. Small recording models, systems, controllers and commands append to one
 * shared log, and the tests compare that log to prove the order of the steps. The fixture empties
 * the log before each test, while the static members of the architecture types are left as they
 * are.
 */
#include "framework/architecture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tavol::Framework {
namespace {

// Shared by the recording classes, so the order between different kinds of object shows up in one
// sequence.
std::vector<std::string> gLog;

// Every test gets its own architecture type: the instance is created once per
// type and lives for the process, exactly as the game's does.
template <int N>
class TestArchitecture : public Architecture<TestArchitecture<N>> {
public:
    // Run from Init(), so it has to be assigned before the first Interface() call for this N. Left
    // empty, the architecture starts with nothing registered.
    static inline std::function<void(TestArchitecture&)> sRegistrations;
    static inline int sInitCalls = 0;

protected:
    // Logs before registering, so this entry comes ahead of anything a registration writes. The
    // check matters because calling an empty std::function throws.
    void Init() override {
        ++sInitCalls;
        gLog.push_back("architecture init");
        if (sRegistrations) sRegistrations(*this);
    }
};

// K only makes distinct types. Models are stored by type, so RecordingModel<1> and
// RecordingModel<2> can live side by side while two with the same K would share one entry.
template <int K>
class RecordingModel : public AbstractModel {
public:
    explicit RecordingModel(std::string name, std::function<void(RecordingModel&)> onInit = nullptr)
        : mName(std::move(name)), mOnInit(std::move(onInit)) {}
    bool inited = false;
    const std::string& Name() const { return mName; }

protected:
    // Sets the flag before calling the hook, so code run from the hook already sees this model as
    // initialised.
    void OnInit() override {
        gLog.push_back("model " + mName + " init");
        inited = true;
        if (mOnInit) mOnInit(*this);
    }

private:
    std::string mName;
    std::function<void(RecordingModel&)> mOnInit;
};

class RecordingSystem : public AbstractSystem {
protected:
    void OnInit() override { gLog.push_back("system init"); }
};

// Takes a hook so a test can look at the architecture from inside a controller's initialisation,
// which happens during registration.
class RecordingController : public AbstractController {
public:
    explicit RecordingController(std::string name, std::function<void(RecordingController&)> onInit = nullptr)
        : mName(std::move(name)), mOnInit(std::move(onInit)) {}

protected:
    void OnInit() override {
        gLog.push_back("controller " + mName + " init");
        if (mOnInit) mOnInit(*this);
    }

private:
    std::string mName;
    std::function<void(RecordingController&)> mOnInit;
};

class CounterUtility : public IUtility {
public:
    int count = 0;
};

class ArchitectureTest : public ::testing::Test {
protected:
    // The log is global and would otherwise carry entries from the previous test into the
    // comparison.
    void SetUp() override { gLog.clear(); }
};

// Controllers initialise while they are being registered. The models and the system wait until
// Init() and the patch hook are done, then follow in the order A, B, system.
TEST_F(ArchitectureTest, RegistrationAndInitialisationOrder) {
    using Arch = TestArchitecture<1>;
    Arch::sRegistrations = [](Arch& arch) {
        arch.RegisterModel(std::make_shared<RecordingModel<1>>("A"));
        arch.RegisterUtility(std::make_shared<CounterUtility>());
        arch.RegisterController(std::make_shared<RecordingController>("C1", [](RecordingController& c) {
            // Registered before this controller: found, but not yet initialised.
            auto* a = c.GetModel<RecordingModel<1>>();
            gLog.push_back(a ? (a->inited ? "C1 sees A inited" : "C1 sees A waiting") : "C1 misses A");
            gLog.push_back(c.GetUtility<CounterUtility>() ? "C1 sees utility" : "C1 misses utility");
        }));
        arch.RegisterModel(std::make_shared<RecordingModel<2>>("B"));
        arch.RegisterSystem(std::make_shared<RecordingSystem>());
        arch.RegisterController(std::make_shared<RecordingController>("C2"));
    };
    // Runs after the registrations but before the first model initialises, so a patch can still
    // change what is registered.
    Arch::OnRegisterPatch = [](Arch&) { gLog.push_back("patch"); };

    IArchitecture* first = Arch::Interface();
    // Must only return the existing instance: a second creation would repeat the log and raise
    // sInitCalls to 2.
    IArchitecture* second = Arch::Interface();

    EXPECT_EQ(first, second);
    EXPECT_EQ(Arch::sInitCalls, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{
                        "architecture init",
                        "controller C1 init",
                        "C1 sees A waiting",
                        "C1 sees utility",
                        "controller C2 init",
                        "patch",
                        "model A init",
                        "model B init",
                        "system init",
                    }));
}

// Calls Interface() from inside a controller's and a model's initialisation, both while the outer
// Interface() call is still running. It must hand back the same instance and not start another
// creation.
TEST_F(ArchitectureTest, InterfaceReadDuringCreationReturnsTheInstanceUnderConstruction) {
    using Arch = TestArchitecture<2>;
    std::vector<IArchitecture*> seen;
    Arch::sRegistrations = [&](Arch& arch) {
        arch.RegisterModel(std::make_shared<RecordingModel<1>>("A", [&](auto&) { seen.push_back(Arch::Interface()); }));
        arch.RegisterController(std::make_shared<RecordingController>("C", [&](auto&) { seen.push_back(Arch::Interface()); }));
    };

    IArchitecture* instance = Arch::Interface();

    EXPECT_EQ(Arch::sInitCalls, 1);
    // The controller's pointer was stored first, during registration, and the model's later.
    EXPECT_EQ(seen, (std::vector<IArchitecture*>{instance, instance}));
}

// A model interface that is itself an AbstractModel, so it can serve as the type argument of a
// registration.
class IScoreModel : public AbstractModel {
public:
    virtual int Score() const = 0;
};
class ScoreModel : public IScoreModel {
public:
    int Score() const override { return 42; }

protected:
    void OnInit() override {}
};

// Registers the same class under two types. Lookup uses the exact type given at registration and
// does not search through base classes.
TEST_F(ArchitectureTest, LookupIsByTheRegisteredTypeArgumentOnly) {
    using Arch = TestArchitecture<3>;
    Arch::sRegistrations = [](Arch& arch) {
        arch.RegisterModel(std::make_shared<ScoreModel>());                 // under its concrete class
        arch.RegisterModel<IScoreModel>(std::make_shared<ScoreModel>());    // under its interface
    };
    IArchitecture* arch = Arch::Interface();

    auto* concrete = arch->GetModel<ScoreModel>();
    auto* byInterface = arch->GetModel<IScoreModel>();
    ASSERT_NE(concrete, nullptr);
    ASSERT_NE(byInterface, nullptr);
    EXPECT_NE(static_cast<IScoreModel*>(concrete), byInterface);  // two objects, two keys
    EXPECT_EQ(byInterface->Score(), 42);
    // A type that was never registered gives null, for models and utilities alike, so callers have
    // to check.
    EXPECT_EQ(arch->GetModel<RecordingModel<9>>(), nullptr);
    EXPECT_EQ(arch->GetUtility<CounterUtility>(), nullptr);
}

// Registrations made while the first pass is running are queued behind the waiting models. Once
// the pass is over, a registration initialises its object before returning.
TEST_F(ArchitectureTest, LateRegistrationInitialisesAtOnceAndPassRegistrationsWait) {
    using Arch = TestArchitecture<4>;
    Arch::sRegistrations = [](Arch& arch) {
        // A model that registers another model (and a system that registers a
        // model) while the first pass walks its list: both still get their Init.
        arch.RegisterModel(std::make_shared<RecordingModel<1>>("A", [&arch](auto&) {
            // Only adds the child to the list. "A done" is logged before the child's init, and the
            // child comes after B, which was registered earlier.
            arch.RegisterModel(std::make_shared<RecordingModel<2>>("A's child"));
            gLog.push_back("A done");
        }));
        arch.RegisterModel(std::make_shared<RecordingModel<3>>("B"));
    };
    IArchitecture* arch = Arch::Interface();
    EXPECT_EQ(gLog, (std::vector<std::string>{"architecture init", "model A init", "A done", "model B init",
                                              "model A's child init"}));

    gLog.clear();
    arch->RegisterModel(std::make_shared<RecordingModel<4>>("late"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"model late init"}));
    gLog.clear();
    arch->RegisterController(std::make_shared<RecordingController>("late"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"controller late init"}));

    // A second registration under a type replaces the entry; both were initialised.
    gLog.clear();
    // Uses the same K as the "late" model and therefore the same key.
    arch->RegisterModel(std::make_shared<RecordingModel<4>>("replacement"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"model replacement init"}));
    EXPECT_EQ(arch->GetModel<RecordingModel<4>>()->Name(), "replacement");
}

// --- Commands, queries and events ------------------------------------------

struct ScoreChangedEvent {
    int score = 0;
};

class GameScoreModel : public AbstractModel {
public:
    int score = 0;

protected:
    void OnInit() override {}
};

// Logs each run, so the tests can see that a query finishes inside the command step that sent it.
class DoubleScoreQuery : public AbstractQuery<int> {
protected:
    int OnDo() override {
        gLog.push_back("query");
        return GetModel<GameScoreModel>()->score * 2;
    }
};

// Changes the model in the first step and announces the result in the second. It keeps a note of
// the architecture it was bound to on each run.
class AddScoreCommand : public AbstractCommand {
public:
    explicit AddScoreCommand(int amount = 1) : mAmount(amount) {}
    std::vector<IArchitecture*> boundTo;

protected:
    void HandleModelData() override {
        boundTo.push_back(GetArchitecture());
        auto* model = GetModel<GameScoreModel>();
        model->score += mAmount;
        // Sees the amount just added: starting from 0 with amount 5, the query returns 10.
        const int doubled = SendQuery(DoubleScoreQuery());
        gLog.push_back("model data, doubled " + std::to_string(doubled));
    }
    void HandleEvent() override {
        gLog.push_back("event");
        SendEvent(ScoreChangedEvent{GetModel<GameScoreModel>()->score});
    }

private:
    int mAmount;
};

// Tells a fresh command from a reused one. The run counter belongs to the object, so two new
// objects record 1, 1 and one object sent twice would record 1, 2.
class CountingCommand : public AbstractCommand {
public:
    static inline int sConstructed = 0;
    static inline std::vector<int> sRunsOfObject;  // how often the running object has run
    CountingCommand() { ++sConstructed; }

protected:
    void HandleModelData() override { sRunsOfObject.push_back(++mRuns); }
    void HandleEvent() override {}

private:
    int mRuns = 0;
};

class ScoreController : public AbstractController {
public:
    std::vector<int> scores;
    void OnScoreChanged(const ScoreChangedEvent& e) { scores.push_back(e.score); }

protected:
    // Subscribes by receiver and member function, the same pair the test later passes to remove
    // the handler.
    void OnInit() override { RegisterEvent<ScoreChangedEvent>(this, &ScoreController::OnScoreChanged).KeepForever(); }
};

TEST_F(ArchitectureTest, CommandRunsModelDataThenEventAndQueriesRunSynchronously) {
    using Arch = TestArchitecture<5>;
    // The test keeps its own pointer so it can read the received scores and name the receiver when
    // unregistering.
    std::shared_ptr<ScoreController> controller = std::make_shared<ScoreController>();
    Arch::sRegistrations = [controller](Arch& arch) {
        arch.RegisterModel(std::make_shared<GameScoreModel>());
        arch.RegisterController(controller);
    };
    IArchitecture* arch = Arch::Interface();
    // Drops the creation entries, leaving only what the commands write.
    gLog.clear();

    AddScoreCommand command(5);
    // Sent as a named object, whose boundTo list is read afterwards, so the command must run on
    // this object and not on a copy.
    arch->SendCommand(command);
    arch->SendCommand(command);  // the same object runs both steps again

    EXPECT_EQ(gLog, (std::vector<std::string>{"query", "model data, doubled 10", "event", "query",
                                              "model data, doubled 20", "event"}));
    EXPECT_EQ(command.boundTo, (std::vector<IArchitecture*>{arch, arch}));
    // One event per run, each carrying the total after that run's addition: 0 + 5, then 5 + 5.
    EXPECT_EQ(controller->scores, (std::vector<int>{5, 10}));
    EXPECT_EQ(arch->SendQuery(DoubleScoreQuery()), 20);

    // The controller's handler, unregistered by receiver and operation, hears no more.
    arch->UnRegisterEvent<ScoreChangedEvent>(controller.get(), &ScoreController::OnScoreChanged);
    // Raises the score to 11 and sends its event, but the controller's list must stay as it was.
    arch->SendCommand(AddScoreCommand(1));
    EXPECT_EQ(controller->scores, (std::vector<int>{5, 10}));
}

TEST_F(ArchitectureTest, SendCommandByTypeBuildsAFreshCommandEachTime) {
    using Arch = TestArchitecture<6>;
    IArchitecture* arch = Arch::Interface();
    // Static counters outlive a test, so they are reset before counting.
    CountingCommand::sConstructed = 0;
    CountingCommand::sRunsOfObject.clear();

    arch->SendCommand<CountingCommand>();
    arch->SendCommand<CountingCommand>();

    EXPECT_EQ(CountingCommand::sConstructed, 2);
    EXPECT_EQ(CountingCommand::sRunsOfObject, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace Tavol::Framework
