/*
 * Holds an editable UTF-8 text and turns typed characters, backspaces and submits into changes and
 * events. Keyboard input enters through Type, which filters one code point at a time and appends
 * it at the end; code enters through Set, which applies the limit but no filter. UpdateLabel
 * carries the text to the visuals, Notify carries it to the listeners. Focus is a plain flag,
 * raised by typing or clicking and cleared by submitting, deactivating or disabling.
 */
#include "platform/ui/InputField.h"

#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace Platform {
namespace {

bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Letters beyond ASCII count as letters: names and texts in every language.
bool IsLetter(char32_t c) {
    // The range leaves out the multiplication sign 0xD7 and the division sign 0xF7, which sit
    // among the accented Latin letters, and stops before the replacement character 0xFFFD.
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0xFFFD);
}

}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    UpdateLabel();
}

// Focus goes silently here: unlike DeactivateInputField, disabling raises no onEndEdit.
void InputField::OnDisable() {
    m_focused = false;
    Selectable::OnDisable();
}

// A negative limit becomes 0, so it lifts the limit. The current text goes back through Set, so a
// lower limit cuts it at once and listeners hear of the cut.
void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = limit < 0 ? 0 : limit;
    Set(m_text, true);
}

void InputField::SetContentType(ContentType type) {
    m_contentType = type;
    UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
    m_textComponent = Ref<Text>(text);
    // Typed text is shown as typed: a "<b>" from the keyboard is no tag.
    if (text)
        text->SetRichText(false);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    m_placeholder = Ref<Graphic>(placeholder);
    UpdateLabel();
}

bool InputField::AcceptsInput() const {
    return IsActiveAndEnabled() && IsInteractable() && !m_readOnly;
}

void InputField::ActivateInputField() {
    if (AcceptsInput())
        m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused)
        return;
    m_focused = false;
    // Invoking a local copy lets a handler replace onEndEdit while it runs.
    const auto event = onEndEdit;
    event.Invoke(m_text);
}

// Judges one added character, not the whole text, so unfinished input such as a lone "-" in a
// number field is accepted and readers of the text must expect it.
char32_t InputField::Validate(const std::string& text, int index, char32_t c) const {
    switch (m_contentType) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return c;
        case ContentType::IntegerNumber:
            if (IsAsciiDigit(c))
                return c;
            if (c == '-' && index == 0 && text.find('-') == std::string::npos)
                return c;
            return 0;
        case ContentType::DecimalNumber:
            if (IsAsciiDigit(c))
                return c;
            if (c == '-' && index == 0 && text.find('-') == std::string::npos)
                return c;
            if (c == '.' && text.find('.') == std::string::npos)
                return c;
            return 0;
        case ContentType::Pin:
            return IsAsciiDigit(c) ? c : 0;
        case ContentType::Alphanumeric:
            return (IsAsciiDigit(c) || IsAsciiLetter(c)) ? c : 0;
        case ContentType::Name:
            if (IsLetter(c) || c == '\'' || c == '-')
                return c;
            if (c == ' ' && !text.empty() && text.back() != ' ')
                return c;
            return 0;
        case ContentType::EmailAddress: {
            if (IsAsciiDigit(c) || IsAsciiLetter(c))
                return c;
            static constexpr std::string_view kAllowed = "!#$%&'*+-/=?^_`{|}~.";
            // The range test has to come before the narrowing cast: without it 0x12B would shrink
            // to 0x2B and pass as '+'.
            if (c < 0x80 && kAllowed.find(static_cast<char>(c)) != std::string_view::npos)
                return c;
            if (c == '@' && text.find('@') == std::string::npos)
                return c;
            return 0;
        }
    }
    return 0;
}

bool InputField::Type(std::string_view utf8) {
    if (!AcceptsInput())
        return false;
    m_focused = true;
    std::vector<char32_t> chars = Utf8::Decode(m_text);
    bool changed = false;
    std::string_view rest = utf8;
    while (!rest.empty()) {
        char32_t c = Utf8::PopFront(rest);
        if (c == '\r')
            continue;
        // Tested before the limit, so a full field can still be submitted. Earlier characters are
        // reported first, which puts onValueChanged ahead of onSubmit, and input after the break
        // is discarded.
        if (c == '\n' && m_lineType != LineType::MultiLineNewline) {
            if (changed)
                Notify();
            Submit();
            return true;
        }
        if (m_characterLimit > 0 && static_cast<int>(chars.size()) >= m_characterLimit)
            break;
        // Encoded afresh for each character, so the validators see the ones accepted earlier in
        // the same call.
        const std::string current = Utf8::Encode(chars);
        const int index = static_cast<int>(chars.size());
        c = Validate(current, index, c);
        // The custom validator sees just what the content type let through. It may swap the
        // character, and its answer is not checked again.
        if (c != 0 && onValidateInput)
            c = onValidateInput(current, index, c);
        if (c == 0)
            continue;
        chars.push_back(c);
        m_text = Utf8::Encode(chars);
        changed = true;
    }
    if (changed) {
        UpdateLabel();
        Notify();
    }
    return true;
}

bool InputField::Backspace() {
    if (!AcceptsInput())
        return false;
    std::vector<char32_t> chars = Utf8::Decode(m_text);
    if (chars.empty())
        return true;
    // One code point goes, not one byte: "né" becomes "n" although é takes two bytes.
    chars.pop_back();
    m_text = Utf8::Encode(chars);
    UpdateLabel();
    Notify();
    return true;
}

bool InputField::Submit() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return false;
    m_focused = false;
    // The copy gives both events the same text even if an onSubmit handler changes the field.
    const std::string text = m_text;
    const auto submit = onSubmit;
    submit.Invoke(text);
    const auto endEdit = onEndEdit;
    endEdit.Invoke(text);
    return true;
}

void InputField::Set(std::string_view text, bool notify) {
    // The copy is needed because the view can point into m_text itself, as it does when
    // SetCharacterLimit calls.
    std::string next(text);
    if (m_characterLimit > 0) {
        std::vector<char32_t> chars = Utf8::Decode(next);
        if (static_cast<int>(chars.size()) > m_characterLimit) {
            chars.resize(static_cast<size_t>(m_characterLimit));
            next = Utf8::Encode(chars);
        }
    }
    // Setting an equal text raises no event, even with notify set.
    if (next == m_text) {
        UpdateLabel();
        return;
    }
    m_text = std::move(next);
    UpdateLabel();
    if (notify)
        Notify();
}

void InputField::Notify() {
    const auto event = onValueChanged;
    event.Invoke(m_text);
}

std::string InputField::GetDisplayedText() const {
    if (m_contentType == ContentType::Password || m_contentType == ContentType::Pin)
        return std::string(Utf8::CountCodePoints(m_text), '*');
    return m_text;
}

void InputField::UpdateLabel() {
    if (Text* label = m_textComponent.Get())
        label->SetText(GetDisplayedText());
    if (Graphic* placeholder = m_placeholder.Get())
        placeholder->GetGameObject().SetActive(m_text.empty());
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

}  // namespace Platform
