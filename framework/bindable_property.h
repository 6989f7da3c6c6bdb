#pragma once
// A value that tells its listeners when it changes: the property kind models
// use for values panels follow live. Writing a value equal to the current one
// (see property_comparer.h) does nothing; a different value is stored first,
// then every listener is called with it in registration order. Listener
// changes during a notification follow the snapshot rule of event_handler.h.
//
// Listeners attach with Register (a handle that unregisters when it goes), or with
// RegisterWithInitValue, which calls the listener at once with the current
// value so a panel draws the current state and follows changes with one call.
// A handle outliving its property does nothing. Single-threaded.
#include <memory>
#include <string>
#include <utility>

#include "framework/easy_event.h"
#include "framework/event_handler.h"
#include "framework/property_comparer.h"

namespace Tavol::Framework {

template <typename T>
class IReadonlyBindableProperty {
public:
    using Handler = EventHandler<const T&>;

    virtual ~IReadonlyBindableProperty() = default;
    virtual const T& Value() const = 0;
    virtual UnRegisterHandle RegisterWithInitValue(Handler handler) = 0;
    // Removes the last listener equal to the handler; nothing when none.
    virtual void UnRegister(const Handler& handler) = 0;
    virtual UnRegisterHandle Register(Handler handler) = 0;

    // Receiver-plus-operation forms: Register(this, &Panel::OnCoinsChanged).
    template <typename C, typename Op>
    UnRegisterHandle Register(C* receiver, Op operation) {
        return Register(Handler(receiver, operation));
    }
    template <typename C, typename Op>
    UnRegisterHandle RegisterWithInitValue(C* receiver, Op operation) {
        return RegisterWithInitValue(Handler(receiver, operation));
    }
    template <typename C, typename Op>
    void UnRegister(C* receiver, Op operation) {
        UnRegister(Handler(receiver, operation));
    }
};

template <typename T>
class IBindableProperty : public IReadonlyBindableProperty<T> {
public:
    using IReadonlyBindableProperty<T>::Value;
    // Stores and notifies when the value differs from the current one.
    virtual void Value(const T& value) = 0;
    // Stores without comparing and without telling anyone.
    virtual void SetValueWithoutEvent(const T& newValue) = 0;
};

// The handle Register returns.
template <typename T>
class BindablePropertyUnRegister final : public IUnRegister {
public:
    explicit BindablePropertyUnRegister(std::function<void()> remove) : mRemove(std::move(remove)) {}
    void UnRegister() override {
        std::function<void()> remove = std::exchange(mRemove, nullptr);
        if (remove) remove();
    }

private:
    std::function<void()> mRemove;
};

template <typename T>
class BindableProperty : public IBindableProperty<T> {
public:
    using Handler = EventHandler<const T&>;
    using IReadonlyBindableProperty<T>::Register;
    using IReadonlyBindableProperty<T>::RegisterWithInitValue;
    using IReadonlyBindableProperty<T>::UnRegister;

    explicit BindableProperty(T defaultValue = T{}) : mValue(std::move(defaultValue)) {}
    BindableProperty(const BindableProperty&) = delete;
    BindableProperty& operator=(const BindableProperty&) = delete;
    // Moving carries the listeners (and the handles that refer to them) along.
    BindableProperty(BindableProperty&&) noexcept = default;
    BindableProperty& operator=(BindableProperty&&) noexcept = default;

    const T& Value() const override { return GetValue(); }
    void Value(const T& value) override {
        if (BindablePropertyComparer<T>::Equals(value, mValue)) return;
        // A copy: the argument may live somewhere a listener changes.
        T newValue = value;
        SetValue(newValue);
        mOnValueChanged.Invoke(newValue);
    }
    void SetValueWithoutEvent(const T& newValue) override { mValue = newValue; }

    UnRegisterHandle Register(Handler handler) override {
        UnRegisterHandle handle(std::make_unique<BindablePropertyUnRegister<T>>(mOnValueChanged.MakeRemover(handler)));
        mOnValueChanged.Add(std::move(handler));
        return handle;
    }
    UnRegisterHandle RegisterWithInitValue(Handler handler) override {
        handler(mValue);
        return Register(std::move(handler));
    }
    void UnRegister(const Handler& handler) override { mOnValueChanged.RemoveLast(handler); }

    operator const T&() const { return Value(); }  // NOLINT(google-explicit-constructor)
    std::string ToString() const { return PropertyValueText(Value()); }

protected:
    virtual void SetValue(const T& newValue) { mValue = newValue; }
    virtual const T& GetValue() const { return mValue; }

    T mValue;

private:
    HandlerList<const T&> mOnValueChanged;
};

}  // namespace Tavol::Framework
