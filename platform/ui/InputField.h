#pragma once
// A one-line (or multi-line) text entry: typed characters pass the field's
// validation and character limit, onValueChanged reports each change,
// submitting (the keyboard's done key) raises onSubmit and onEndEdit.
// Password and PIN fields show one '*' per character, so their text never
// appears in a dump or a trace.
//
//   name->SetCharacterLimit(16);
//   name->onValidateInput = [](const std::string&, int, char32_t c) { return c == '#' ? 0 : c; };
//   UITree::Type("Rename/Name", "Brakka");   // as the on-screen keyboard would
//   UITree::Submit("Rename/Name");

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    // Gets the text so far, the index the character goes to and the character;
    // returns the character to insert, or 0 to drop it.
    using ValidateInput =
        std::function<char32_t(const std::string& text, int charIndex, char32_t added)>;

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;
    ValidateInput onValidateInput;

    const std::string& GetText() const { return m_text; }
    // Sets the text as given (no validation, the limit still applies) and notifies.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    // Code points; 0 means no limit.
    int GetCharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type);
    LineType GetLineType() const { return m_lineType; }
    void SetLineType(LineType type) { m_lineType = type; }
    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }

    Text* GetTextComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);
    // The hint shown while the field is empty.
    Graphic* GetPlaceholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Types characters as the keyboard would: each one validated and limited;
    // a line break in a single-line field submits. False when the field does
    // not take input (inactive, not interactable, read-only).
    bool Type(std::string_view utf8);
    // Removes the last character.
    bool Backspace();
    // The done key: onSubmit then onEndEdit with the text; the field loses focus.
    bool Submit();

    // What the text component shows (masked for passwords and PINs).
    std::string GetDisplayedText() const;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool AcceptsInput() const;
    char32_t Validate(const std::string& text, int index, char32_t c) const;
    void Set(std::string_view text, bool notify);
    void UpdateLabel();
    void Notify();

    std::string m_text;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    LineType m_lineType = LineType::SingleLine;
    bool m_readOnly = false;
    bool m_focused = false;
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
};

}  // namespace Platform
