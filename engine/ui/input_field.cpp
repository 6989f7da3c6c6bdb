/*
 * Holds the text being edited and the focus state. While focused, Update applies the frame's typed
 * characters to a copy and commits it once through SetText, which limits, shows and then notifies.
 * A press elsewhere, Return and disabling all leave through DeactivateInputField.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/render/text_layout.h"

namespace Engine {
namespace {

// Byte length of the first `count` code points (malformed bytes count as one each).
size_t PrefixBytes(const std::string& s, size_t count) {
    // For "aéb" and a count of 2 this returns 3, since é takes two bytes. A sequence cut off by
    // the end counts as single bytes, so the result never exceeds s.size() and the resize in Limit
    // can only shorten.
    size_t i = 0, n = 0;
    while (i < s.size() && n < count) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = 1;
        i += len;
        ++n;
    }
    return i;
}

void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

}  // namespace

std::string InputField::Limit(std::string text) const {
    if (characterLimit > 0) text.resize(PrefixBytes(text, static_cast<size_t>(characterLimit)));
    return text;
}

void InputField::SetText(std::string text) {
    text = Limit(std::move(text));
    // Compared after the cut, so typing into a full field notifies nobody.
    if (text == mText) return;
    mText = std::move(text);
    Show();
    onValueChanged.Invoke(mText);
}

void InputField::SetTextWithoutNotify(std::string text) {
    mText = Limit(std::move(text));
    Show();
}

void InputField::Show() {
    if (Text* t = mTextComponent.Get()) t->SetText(mText);
    if (GameObject* p = mPlaceholder.Get()) p->SetActive(mText.empty());
}

void InputField::ActivateInputField() {
    if (mFocused || !IsInteractable()) return;
    mFocused = true;
    // Keeps a press from the frame that gave focus from ending the edit in the next Update.
    mFocusedThisFrame = true;
    Input::SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before the callback, so a listener that deactivates the field again returns at once.
    mFocused = false;
    Input::SetTextInputActive(false);
    onEndEdit.Invoke(mText);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) ActivateInputField();
}

void InputField::Update() {
    if (!mFocused) return;
    const bool fresh = mFocusedThisFrame;
    mFocusedThisFrame = false;
    // A press on anything else ends the edit.
    if (!fresh) {
        if (EventSystem* es = EventSystem::Current()) {
            for (const Handle<GameObject>& pressed : es->PressesThisFrame()) {
                // An empty handle, meaning a press on nothing, ends the edit too. Returning here
                // skips this frame's typed text.
                if (!(pressed.Get() && pressed->IsChildOf(GetGameObject()))) {
                    DeactivateInputField();
                    return;
                }
            }
        }
    }
    const std::string& typed = Input::InputString();
    if (typed.empty()) return;
    std::string text = mText;
    bool submit = false;
    // The limit applies only after the loop: with limit 3 and "abc", typing "d" then backspace
    // leaves "abc". Anything after Return is dropped.
    for (char c : typed) {
        if (c == '\b') PopCodePoint(text);
        else if (c == '\n') { submit = true; break; }
        else text += c;
    }
    // Committed before deactivating, so onEndEdit receives the final text.
    SetText(std::move(text));
    if (submit) DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace Engine
