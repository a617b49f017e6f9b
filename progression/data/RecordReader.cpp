/*
 * Reads the fields of one JSON element and remembers the first thing that goes wrong. Each typed
 * read gets its value through Required, converts it, and reports a bad form through Fail or
 * FailValue. The stored error text is also the state: while it is empty reads proceed, and once it
 * is set they return neutral values without looking at the element.
 */
#include "progression/data/RecordReader.h"

#include <nlohmann/json.hpp>

#include "foundation/data/TextForm.h"
#include "platform/core/Loose.h"

namespace Korvane {

namespace Loose = Platform::Loose;

namespace {
constexpr size_t K_EXCERPT_LENGTH = 48;
}

RecordReader::RecordReader(const Json& element, std::string where)
    : m_element(element), m_where(std::move(where)) {
    if (!m_element.is_object())
        m_error = Where() + " is not a map";
}

RecordReader::RecordReader(const Json& element, std::string_view list, size_t index)
    : m_element(element), m_list(list), m_index(index), m_indexed(true) {
    if (!m_element.is_object())
        m_error = Where() + " is not a map";
}

std::string RecordReader::Where() const {
    if (!m_indexed)
        return m_where;
    return std::string(m_list) + "[" + std::to_string(m_index) + "]";
}

bool RecordReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

const RecordReader::Json* RecordReader::Find(std::string_view key) const {
    return m_cursor.Find(m_element, key);
}

// Only the first reason is kept. The prefix makes the stored text non-empty even when the reason
// is empty, so Ok() turns false either way.
void RecordReader::Fail(std::string reason) {
    if (m_error.empty())
        m_error = Where() + ": " + std::move(reason);
}

// Whenever this returns null an error is already stored, so callers just return their neutral
// value. A key holding JSON null is present and passes; the conversion has to deal with it.
const RecordReader::Json* RecordReader::Required(std::string_view key) {
    if (!Ok())
        return nullptr;
    const Json* value = Find(key);
    if (value == nullptr)
        Fail("\"" + std::string(key) + "\" is missing");
    return value;
}

void RecordReader::FailValue(std::string_view key, std::string_view expected, const Json& value) {
    Fail("\"" + std::string(key) + "\" is not " + std::string(expected) + ": '" + Excerpt(value) +
         "'");
}

std::string RecordReader::Excerpt(const Json& value) {
    std::string text = Loose::ToText(value);
    // The limit counts bytes: a text of 60 is cut to 48 and logged as 51 with the dots.
    if (text.size() > K_EXCERPT_LENGTH) {
        text.resize(K_EXCERPT_LENGTH);
        text += "...";
    }
    return text;
}

std::string RecordReader::TextOf(const Json& value) {
    return Loose::ToText(value);
}

std::optional<int> RecordReader::IntOf(const Json& value) {
    return TextForm::Int(value);
}

std::optional<float> RecordReader::FloatOf(const Json& value) {
    return TextForm::Float(value);
}

std::optional<bool> RecordReader::BoolOf(const Json& value) {
    return TextForm::Bool(value);
}

int RecordReader::Int(std::string_view key) {
    const Json* value = Required(key);
    // 0 can also be a genuine value, so only Ok() tells a failed read from a real zero.
    if (value == nullptr)
        return 0;
    auto result = IntOf(*value);
    if (!result) {
        FailValue(key, "an integer", *value);
        return 0;
    }
    return *result;
}

float RecordReader::Float(std::string_view key) {
    const Json* value = Required(key);
    if (value == nullptr)
        return 0.0f;
    auto result = FloatOf(*value);
    if (!result) {
        FailValue(key, "a finite number", *value);
        return 0.0f;
    }
    return *result;
}

bool RecordReader::Bool(std::string_view key) {
    const Json* value = Required(key);
    if (value == nullptr)
        return false;
    auto result = BoolOf(*value);
    if (!result) {
        FailValue(key, "a boolean", *value);
        return false;
    }
    return *result;
}

std::string RecordReader::Text(std::string_view key) {
    const Json* value = Required(key);
    if (value == nullptr)
        return {};
    // Null is refused by hand because the text conversion has no way to report failure, unlike the
    // optionals behind the other reads.
    if (value->is_null()) {
        Fail("\"" + std::string(key) + "\" is null");
        return {};
    }
    return Loose::ToText(*value);
}

}  // namespace Korvane
