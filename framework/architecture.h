#pragma once
// The spine of the framework: one architecture object per application owns the
// registry of models, systems, utilities and controllers (keyed by the type
// argument of the registration), runs command and query objects against it and
// carries the event bus. The game has exactly one concrete architecture; it
// derives from Architecture<Self>, overrides Init() to make its registrations,
// and is reached through Self::Interface(), which creates it on first use.
//
// Everything else declares the architecture services it needs by deriving from
// the small capability mixins (ICanGetModel, ICanSendCommand, ...), which carry
// the operations of the same names and forward them to GetArchitecture().
//
// Start-up order (MakeSureArchitecture): construct the instance and publish it
// (so reads of Interface() from inside the steps below return it), run Init()
// (controllers are initialised as they are registered), run OnRegisterPatch,
// then Init() every pending model in registration order, then every pending
// system, and mark the architecture initialised. After that pass a model or
// system is initialised the moment it is registered.
//
// Ownership: the architecture owns what it registers for the life of the
// process; nothing is unregistered and the architecture is never torn down.
// Commands, queries and event records belong to their sender. Single-threaded:
// everything runs on the frame loop.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/type_event_system.h"

namespace Tavol::Framework {

class ICommand;
class IModel;
class ISystem;
class IController;
class IUtility;

class IArchitecture {
public:
    virtual ~IArchitecture() = default;

    // --- Registration (the object is kept for the life of the architecture) ---
    // Binds the system to this architecture, stores it under T and initialises
    // it now when the first pass is over, else at the end of that pass.
    template <typename T>
    void RegisterSystem(std::shared_ptr<T> system) {
        static_assert(std::is_base_of_v<ISystem, T>, "RegisterSystem takes an ISystem");
        ISystem& role = *system;
        DoRegisterSystem(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(system)), role);
    }
    template <typename T>
    void RegisterModel(std::shared_ptr<T> model) {
        static_assert(std::is_base_of_v<IModel, T>, "RegisterModel takes an IModel");
        IModel& role = *model;
        DoRegisterModel(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(model)), role);
    }
    // Stores the utility under T; a utility gets no architecture and no Init.
    template <typename T>
    void RegisterUtility(std::shared_ptr<T> utility) {
        static_assert(std::is_base_of_v<IUtility, T>, "RegisterUtility takes an IUtility");
        DoRegisterUtility(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(utility)));
    }
    // Binds and initialises the controller at once; controllers are never looked up.
    template <typename T>
    void RegisterController(std::shared_ptr<T> controller) {
        static_assert(std::is_base_of_v<IController, T>, "RegisterController takes an IController");
        DoRegisterController(std::shared_ptr<IController>(std::move(controller)));
    }

    // --- Lookup: the object registered under exactly T, or null ---
    template <typename T>
    T* GetSystem() const {
        static_assert(std::is_base_of_v<ISystem, T>, "GetSystem looks up an ISystem");
        return static_cast<T*>(Lookup(std::type_index(typeid(T))));
    }
    template <typename T>
    T* GetModel() const {
        static_assert(std::is_base_of_v<IModel, T>, "GetModel looks up an IModel");
        return static_cast<T*>(Lookup(std::type_index(typeid(T))));
    }
    template <typename T>
    T* GetUtility() const {
        static_assert(std::is_base_of_v<IUtility, T>, "GetUtility looks up an IUtility");
        return static_cast<T*>(Lookup(std::type_index(typeid(T))));
    }

    // --- Commands and queries: bound to this architecture and run synchronously ---
    template <std::default_initializable T>
    void SendCommand() {
        T command{};
        ExecuteCommand(command);
    }
    // The same command object may be sent again: it is re-bound and runs again.
    template <typename C>
        requires std::is_base_of_v<ICommand, std::remove_cvref_t<C>>
    void SendCommand(C&& command) {
        ExecuteCommand(command);
    }
    template <typename Q>
    auto SendQuery(Q&& query) -> decltype(query.Do()) {
        query.SetArchitecture(this);
        return query.Do();
    }

    // --- Events: forwarded to this architecture's own bus ---
    template <std::default_initializable T>
    void SendEvent() {
        EventSystem().template Send<T>();
    }
    template <typename T>
    void SendEvent(const T& e) {
        EventSystem().Send(e);
    }
    template <typename T>
    UnRegisterHandle RegisterEvent(TypeEventSystem::Handler<T> handler) {
        return EventSystem().template Register<T>(std::move(handler));
    }
    template <typename T, typename C, typename Op>
    UnRegisterHandle RegisterEvent(C* receiver, Op operation) {
        return EventSystem().template Register<T>(receiver, operation);
    }
    template <typename T>
    void UnRegisterEvent(const TypeEventSystem::Handler<T>& handler) {
        EventSystem().template UnRegister<T>(handler);
    }
    template <typename T, typename C, typename Op>
    void UnRegisterEvent(C* receiver, Op operation) {
        EventSystem().template UnRegister<T>(receiver, operation);
    }

protected:
    virtual void DoRegisterSystem(std::type_index key, std::shared_ptr<void> owner, ISystem& system) = 0;
    virtual void DoRegisterModel(std::type_index key, std::shared_ptr<void> owner, IModel& model) = 0;
    virtual void DoRegisterUtility(std::type_index key, std::shared_ptr<void> owner) = 0;
    virtual void DoRegisterController(std::shared_ptr<IController> controller) = 0;
    virtual void* Lookup(std::type_index key) const = 0;
    virtual void ExecuteCommand(ICommand& command) = 0;
    virtual TypeEventSystem& EventSystem() = 0;
};

// --- Capability mixins -------------------------------------------------------
// Derive (virtually, as the role interfaces do) from the ones a class needs.

class IBelongToArchitecture {
public:
    virtual ~IBelongToArchitecture() = default;
    virtual IArchitecture* GetArchitecture() const = 0;
};

class ICanSetArchitecture {
public:
    virtual ~ICanSetArchitecture() = default;
    virtual void SetArchitecture(IArchitecture* architecture) = 0;
};

class ICanGetModel : public virtual IBelongToArchitecture {
public:
    template <typename T>
    T* GetModel() const {
        return GetArchitecture()->template GetModel<T>();
    }
};

class ICanGetSystem : public virtual IBelongToArchitecture {
public:
    template <typename T>
    T* GetSystem() const {
        return GetArchitecture()->template GetSystem<T>();
    }
};

class ICanGetUtility : public virtual IBelongToArchitecture {
public:
    template <typename T>
    T* GetUtility() const {
        return GetArchitecture()->template GetUtility<T>();
    }
};

class ICanRegisterEvent : public virtual IBelongToArchitecture {
public:
    template <typename T>
    UnRegisterHandle RegisterEvent(TypeEventSystem::Handler<T> handler) const {
        return GetArchitecture()->template RegisterEvent<T>(std::move(handler));
    }
    template <typename T, typename C, typename Op>
    UnRegisterHandle RegisterEvent(C* receiver, Op operation) const {
        return GetArchitecture()->template RegisterEvent<T>(receiver, operation);
    }
    template <typename T>
    void UnRegisterEvent(const TypeEventSystem::Handler<T>& handler) const {
        GetArchitecture()->template UnRegisterEvent<T>(handler);
    }
    template <typename T, typename C, typename Op>
    void UnRegisterEvent(C* receiver, Op operation) const {
        GetArchitecture()->template UnRegisterEvent<T>(receiver, operation);
    }
};

class ICanSendCommand : public virtual IBelongToArchitecture {
public:
    template <std::default_initializable T>
    void SendCommand() const {
        GetArchitecture()->template SendCommand<T>();
    }
    template <typename C>
        requires std::is_base_of_v<ICommand, std::remove_cvref_t<C>>
    void SendCommand(C&& command) const {
        GetArchitecture()->SendCommand(std::forward<C>(command));
    }
};

class ICanSendEvent : public virtual IBelongToArchitecture {
public:
    template <std::default_initializable T>
    void SendEvent() const {
        GetArchitecture()->template SendEvent<T>();
    }
    template <typename T>
    void SendEvent(const T& e) const {
        GetArchitecture()->SendEvent(e);
    }
};

class ICanSendQuery : public virtual IBelongToArchitecture {
public:
    template <typename Q>
    auto SendQuery(Q&& query) const -> decltype(query.Do()) {
        return GetArchitecture()->SendQuery(std::forward<Q>(query));
    }
};

// --- Roles -------------------------------------------------------------------

class IModel : public virtual IBelongToArchitecture,
               public virtual ICanSetArchitecture,
               public virtual ICanGetUtility,
               public virtual ICanSendEvent {
public:
    virtual void Init() = 0;
};

class ISystem : public virtual IBelongToArchitecture,
                public virtual ICanSetArchitecture,
                public virtual ICanGetModel,
                public virtual ICanGetUtility,
                public virtual ICanRegisterEvent,
                public virtual ICanSendEvent,
                public virtual ICanGetSystem {
public:
    virtual void Init() = 0;
};

class IController : public virtual IBelongToArchitecture,
                    public virtual ICanSetArchitecture,
                    public virtual ICanSendCommand,
                    public virtual ICanGetSystem,
                    public virtual ICanGetModel,
                    public virtual ICanRegisterEvent,
                    public virtual ICanSendQuery,
                    public virtual ICanGetUtility,
                    public virtual ICanSendEvent {
public:
    virtual void Init() = 0;
};

class ICommand : public virtual IBelongToArchitecture,
                 public virtual ICanSetArchitecture,
                 public virtual ICanGetSystem,
                 public virtual ICanGetModel,
                 public virtual ICanGetUtility,
                 public virtual ICanSendEvent,
                 public virtual ICanSendCommand,
                 public virtual ICanSendQuery {
public:
    virtual void Execute() = 0;
};

template <typename TResult>
class IQuery : public virtual IBelongToArchitecture,
               public virtual ICanSetArchitecture,
               public virtual ICanGetModel,
               public virtual ICanGetSystem,
               public virtual ICanGetUtility,
               public virtual ICanSendQuery {
public:
    virtual TResult Do() = 0;
};

// A marker only: a utility gets no architecture and no Init, and may keep state.
class IUtility {
public:
    virtual ~IUtility() = default;
};

// --- Abstract bases ----------------------------------------------------------

class AbstractModel : public IModel {
public:
    void Init() override { OnInit(); }
    IArchitecture* GetArchitecture() const override { return mArchitecturel; }
    void SetArchitecture(IArchitecture* architecture) override { mArchitecturel = architecture; }

protected:
    virtual void OnInit() = 0;

private:
    IArchitecture* mArchitecturel = nullptr;
};

class AbstractSystem : public ISystem {
public:
    void Init() override { OnInit(); }
    IArchitecture* GetArchitecture() const override { return mArchitecture; }
    void SetArchitecture(IArchitecture* architecture) override { mArchitecture = architecture; }

protected:
    virtual void OnInit() = 0;

private:
    IArchitecture* mArchitecture = nullptr;
};

class AbstractController : public IController {
public:
    void Init() override { OnInit(); }
    IArchitecture* GetArchitecture() const override { return mArchitecture; }
    void SetArchitecture(IArchitecture* architecture) override { mArchitecture = architecture; }

protected:
    virtual void OnInit() = 0;

private:
    IArchitecture* mArchitecture = nullptr;
};

// A state change: HandleModelData changes the models, then HandleEvent announces.
class AbstractCommand : public ICommand {
public:
    void Execute() override { OnExecute(); }
    IArchitecture* GetArchitecture() const override { return mArchitecture; }
    void SetArchitecture(IArchitecture* architecture) override { mArchitecture = architecture; }

protected:
    virtual void OnExecute() {
        HandleModelData();
        HandleEvent();
    }
    virtual void HandleModelData() = 0;
    virtual void HandleEvent() = 0;

private:
    IArchitecture* mArchitecture = nullptr;
};

// A read with logic: OnDo computes the answer.
template <typename T>
class AbstractQuery : public IQuery<T> {
public:
    T Do() override { return OnDo(); }
    IArchitecture* GetArchitecture() const override { return mArchitecture; }
    void SetArchitecture(IArchitecture* architecture) override { mArchitecture = architecture; }

protected:
    virtual T OnDo() = 0;

private:
    IArchitecture* mArchitecture = nullptr;
};

// --- Registry ----------------------------------------------------------------

// Objects by the type they were registered under (never their run-time class).
class IOCContainer {
public:
    template <typename T>
    void Register(std::shared_ptr<T> instance) {
        Register(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(instance)));
    }
    template <typename T>
    T* Get() const {
        return static_cast<T*>(Get(std::type_index(typeid(T))));
    }

    // A second registration under a key replaces the entry.
    void Register(std::type_index key, std::shared_ptr<void> instance) { mInstances[key] = std::move(instance); }
    void* Get(std::type_index key) const {
        auto found = mInstances.find(key);
        return found == mInstances.end() ? nullptr : found->second.get();
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> mInstances;
};

// The non-generic part of every architecture.
class ArchitectureBase : public IArchitecture {
public:
    ArchitectureBase(const ArchitectureBase&) = delete;
    ArchitectureBase& operator=(const ArchitectureBase&) = delete;

protected:
    ArchitectureBase() = default;

    // The concrete architecture makes its registrations here.
    virtual void Init() = 0;
    // Initialises the pending models, then the pending systems, then marks the
    // architecture initialised.
    void InitPending();

    void DoRegisterSystem(std::type_index key, std::shared_ptr<void> owner, ISystem& system) override;
    void DoRegisterModel(std::type_index key, std::shared_ptr<void> owner, IModel& model) override;
    void DoRegisterUtility(std::type_index key, std::shared_ptr<void> owner) override;
    void DoRegisterController(std::shared_ptr<IController> controller) override;
    void* Lookup(std::type_index key) const override { return mContainer.Get(key); }
    void ExecuteCommand(ICommand& command) override;
    TypeEventSystem& EventSystem() override { return mTypeEventSystem; }

private:
    bool mInited = false;
    std::vector<ISystem*> mSystems;
    std::vector<IModel*> mModels;
    std::vector<std::shared_ptr<IController>> mControllers;
    // Every registered object, so one replaced in the container still lives
    // (it has had its Init and may have registered handlers).
    std::vector<std::shared_ptr<void>> mOwned;
    IOCContainer mContainer;
    TypeEventSystem mTypeEventSystem;
};

// T is the concrete architecture itself: class GameArchitecture : public Architecture<GameArchitecture>.
template <typename T>
class Architecture : public ArchitectureBase {
public:
    // The one way in: creates the architecture on first use.
    static IArchitecture* Interface() {
        MakeSureArchitecture();
        return mArchitecture;
    }

    // Called once after Init, before the models are initialised.
    static inline std::function<void(T&)> OnRegisterPatch = [](T&) {};

private:
    static void MakeSureArchitecture() {
        if (mArchitecture) return;
        // Published before Init so reads of Interface() made during creation
        // get this instance instead of starting a second one. Never deleted:
        // the architecture lives until the process ends.
        mArchitecture = new T();
        Architecture& self = *mArchitecture;
        self.Init();
        if (OnRegisterPatch) OnRegisterPatch(*mArchitecture);
        self.InitPending();
    }

    static inline T* mArchitecture = nullptr;
};

}  // namespace Tavol::Framework
