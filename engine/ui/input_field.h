#pragma once
// InputField: a line of text the player types into. A click focuses it and
// asks the platform for text input (the on-screen keyboard on a phone);
// typed text is appended up to characterLimit code points (0 = no limit),
// backspace removes the last code point, Return or a click elsewhere ends
// the edit. Its Text shows the text, or the placeholder while empty.
#include <string>

#include "engine/ui/button.h"

namespace Engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& GetText() const { return mText; }
    // Cut to the character limit; notifies on change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit = 0;

    void SetTextComponent(Text* text) { mTextComponent = text; Show(); }
    void SetPlaceholder(GameObject* placeholder) { mPlaceholder = placeholder; Show(); }

    bool IsFocused() const { return mFocused; }
    void ActivateInputField();
    void DeactivateInputField();

    CallbackList<const std::string&> onValueChanged;
    CallbackList<const std::string&> onEndEdit;

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::string Limit(std::string text) const;
    void Show();

    std::string mText;
    Handle<Text> mTextComponent;
    Handle<GameObject> mPlaceholder;
    bool mFocused = false;
    bool mFocusedThisFrame = false;
};

}  // namespace Engine
