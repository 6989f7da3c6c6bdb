#pragma once
// The older observable property family, still the most common kind of model
// field (through the stored properties). It differs from BindableProperty in
// its change rule and its listener lists:
//
// - the first assignment after construction is always accepted, even when the
//   value is equal; from then on only a different value is accepted (and, for
//   pointer types, always an empty one);
// - an accepted assignment stores the value, calls the bound handlers (Bind)
//   in binding order, then the OnValueChanged listeners in the order added;
// - Bind returns a CustomDisposable; OnValueChanged is a public list that
//   panels add to and remove from by receiver and operation.
//
// CustomProperty keeps its value elsewhere (a getter and a setter); IntProperty
// is the non-generic int form the stored int property derives from.
// Single-threaded.
#include <functional>
#include <string>
#include <utility>

#include "framework/event_handler.h"
#include "framework/property_comparer.h"

namespace Tavol::Framework {

// A disposable handle: Dispose() runs its action once; later calls do nothing.
// Move-only, so one binding cannot be disposed twice through copies.
// Dropping it disposes nothing.
class CustomDisposable {
public:
    CustomDisposable() = default;
    explicit CustomDisposable(std::function<void()> onDispose) : mOnDispose(std::move(onDispose)) {}
    CustomDisposable(const CustomDisposable&) = delete;
    CustomDisposable& operator=(const CustomDisposable&) = delete;
    CustomDisposable(CustomDisposable&& other) noexcept : mOnDispose(std::exchange(other.mOnDispose, nullptr)) {}
    CustomDisposable& operator=(CustomDisposable&& other) noexcept {
        if (this != &other) mOnDispose = std::exchange(other.mOnDispose, nullptr);
        return *this;
    }
    void Dispose() {
        std::function<void()> action = std::exchange(mOnDispose, nullptr);
        if (action) action();
    }

private:
    std::function<void()> mOnDispose;
};

// A listener list: listeners are added, removed by receiver and operation (or
// by a kept copy of a lambda handler), and called in the order added.
template <typename T>
class OnPropertyChangedEvent {
public:
    using Listener = EventHandler<const T&>;

    void AddListener(Listener listener) { mListeners.Add(std::move(listener)); }
    template <typename C, typename Op>
    void AddListener(C* receiver, Op operation) {
        AddListener(Listener(receiver, operation));
    }
    void RemoveListener(const Listener& listener) { mListeners.RemoveLast(listener); }
    template <typename C, typename Op>
    void RemoveListener(C* receiver, Op operation) {
        RemoveListener(Listener(receiver, operation));
    }
    void Invoke(const T& value) const { mListeners.Invoke(value); }
    size_t ListenerCount() const { return mListeners.Count(); }

private:
    HandlerList<const T&> mListeners;
};

template <typename T>
class Property {
public:
    using Handler = EventHandler<const T&>;

    Property() : mValue{} {}
    explicit Property(T initValue) : mValue(std::move(initValue)) {}
    virtual ~Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    Property(Property&&) noexcept = default;
    Property& operator=(Property&&) noexcept = default;

    T Value() const { return GetValue(); }
    void Value(const T& value) { SetValue(value); }

    virtual T GetValue() const { return mValue; }
    virtual void SetValue(const T& value) {
        if (!IsValueChanged(value)) return;
        mValue = value;
        DispatchValueChangeEvent();
        mSetted = true;
    }

    // Appends the handler; disposing the handle removes it again.
    CustomDisposable Bind(Handler handler) {
        CustomDisposable handle(mSetter.MakeRemover(handler));
        mSetter.Add(std::move(handler));
        return handle;
    }
    template <typename C, typename Op>
    CustomDisposable Bind(C* receiver, Op operation) {
        return Bind(Handler(receiver, operation));
    }
    // Calls the handler at once with the current value, then binds it.
    CustomDisposable BindWithInitialValue(Handler handler) {
        handler(GetValue());
        return Bind(std::move(handler));
    }
    // Drops every bound handler; from then on assignments tell nobody, the
    // OnValueChanged listeners included (and a stored property stops writing).
    void UnBindAll() {
        mSetter.Clear();
        mSetterCleared = true;
    }
    // Stores an accepted value without telling anyone (counts as the first assignment).
    void SetValueWithoutEvent(const T& newValue) {
        if (!IsValueChanged(newValue)) return;
        mValue = newValue;
        mSetted = true;
    }

    std::string ToString() const { return PropertyValueText(GetValue()); }

    OnPropertyChangedEvent<T> OnValueChanged;

protected:
    virtual bool IsValueChanged(const T& value) const {
        return !mSetted || IsEmptyReference(value) || !BindablePropertyComparer<T>::Equals(value, mValue);
    }
    virtual void DispatchValueChangeEvent() {
        if (mSetterCleared && mSetter.Count() == 0) return;
        // Copies: a handler may assign the property again.
        const T bound = mValue;
        mSetter.Invoke(bound);
        const T listened = mValue;
        OnValueChanged.Invoke(listened);
    }

    bool mSetted = false;
    // Mutable because a CustomProperty refreshes it from its getter on reads.
    mutable T mValue;

private:
    HandlerList<const T&> mSetter;
    bool mSetterCleared = false;
};

template <typename T>
class CustomProperty : public Property<T> {
public:
    CustomProperty(std::function<T()> getter, std::function<void(const T&)> setter)
        : mValueGetter(std::move(getter)), mValueSetter(std::move(setter)) {}

    // Reads through the getter (and remembers what it read).
    T GetValue() const override {
        if (mValueGetter) this->mValue = mValueGetter();
        return this->mValue;
    }
    // The listeners run before the value reaches the setter.
    void SetValue(const T& value) override {
        if (!this->IsValueChanged(value)) return;
        const T newValue = value;
        this->mValue = newValue;
        this->DispatchValueChangeEvent();
        this->mSetted = true;
        if (mValueSetter) mValueSetter(newValue);
    }

private:
    std::function<T()> mValueGetter;
    std::function<void(const T&)> mValueSetter;
};

class IntProperty : public Property<int> {
public:
    IntProperty() = default;
};

}  // namespace Tavol::Framework
