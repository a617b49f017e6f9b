#include "progression/data/RecordReader.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Loose.h"

namespace Korvane {

namespace Loose = Platform::Loose;

namespace {
constexpr size_t K_EXCERPT_LENGTH = 48;
}

RecordReader::RecordReader(const Json& element, std::string where)
    : m_element(element), m_where(std::move(where)) {
    if (!m_element.is_object())
        m_error = m_where + " is not a map";
}

bool RecordReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

const RecordReader::Json* RecordReader::Find(std::string_view key) const {
    return Loose::Find(m_element, key);
}

void RecordReader::Fail(std::string reason) {
    if (m_error.empty())
        m_error = m_where + ": " + std::move(reason);
}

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
    // The common case, a JSON integer, without a round trip through text.
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_string() || value.is_number_float())
        return Loose::ParseInt(Loose::ToText(value));
    return std::nullopt;
}

std::optional<float> RecordReader::FloatOf(const Json& value) {
    if (value.is_number() || value.is_string())
        return Loose::ParseFloat(Loose::ToText(value));
    return std::nullopt;
}

std::optional<bool> RecordReader::BoolOf(const Json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return Loose::ParseBool(value.get_ref<const std::string&>());
    return std::nullopt;
}

int RecordReader::Int(std::string_view key) {
    const Json* value = Required(key);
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
    if (value->is_null()) {
        Fail("\"" + std::string(key) + "\" is null");
        return {};
    }
    return Loose::ToText(*value);
}

}  // namespace Korvane
