/*
 * Turns Socket.IO packets into wire text and back, and splits decoded event payloads into a name
 * and arguments. Decode reads the header strictly from left to right, measures nesting with
 * JsonDepth before parsing, and lets PayloadFits judge the parsed value. For a binary event that
 * value then goes through FillPlaceholders with the received attachments, and after it ParseEvent
 * or TakeEvent separates the name. Encode and the two event encoders build their text directly.
 * The functions share no mutable state.
 */
#include "platform/net/SocketIoPacket.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"

namespace Platform::Net::SocketIo {
namespace {

using Json = nlohmann::ordered_json;

// Names the reference server never lets through as events.
constexpr std::array<std::string_view, 6> K_RESERVED_EVENTS = {
    "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"};

// Returns false so that a caller can set the reason and leave in one statement. A null error means
// the reason is not wanted.
bool Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return false;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// For events the array itself is inspected: ["chat"] and [7] fit, while [], [null] and
// ["disconnect"] do not. An integer name skips the reserved list, which holds strings only.
// present is passed separately because a missing payload and the JSON text null both leave a null
// value, and DISCONNECT accepts only the first.
bool PayloadFits(EPacketType type, const Json& payload, bool present) {
    switch (type) {
        case EPacketType::CONNECT:
            return !present || payload.is_object();
        case EPacketType::DISCONNECT:
            return !present;
        case EPacketType::CONNECT_ERROR:
            return present && (payload.is_object() || payload.is_string());
        case EPacketType::EVENT:
        case EPacketType::BINARY_EVENT: {
            if (!present || !payload.is_array() || payload.empty())
                return false;
            const Json& first = payload.front();
            if (first.is_number_integer())
                return true;
            if (!first.is_string())
                return false;
            const auto& name = first.get_ref<const std::string&>();
            for (auto reserved : K_RESERVED_EVENTS)
                if (name == reserved)
                    return false;
            return true;
        }
        case EPacketType::ACK:
        case EPacketType::BINARY_ACK:
            return present && payload.is_array();
    }
    return false;
}

}  // namespace

// Writes the fields as given, without checking them. For Decode to read the result back, nsp must
// start with "/" and hold no comma, and json must suit the type. An EVENT with nsp "/chat", id 12
// and json ["hi"] gives 2/chat,12["hi"].
std::string Encode(const Packet& packet) {
    std::string out;
    out.reserve(packet.json.size() + packet.nsp.size() + 24);
    out += static_cast<char>('0' + static_cast<int>(packet.type));
    if (packet.type == EPacketType::BINARY_EVENT || packet.type == EPacketType::BINARY_ACK) {
        out += std::to_string(packet.attachments);
        out += '-';
    }
    if (!packet.nsp.empty() && packet.nsp != "/") {
        out += packet.nsp;
        out += ',';
    }
    // Zero is a valid id and is written; a negative one leaves the digits out.
    if (packet.id >= 0)
        out += std::to_string(packet.id);
    out += packet.json;
    return out;
}

// Scans the raw text in a loop without recursion, so deep input costs no stack. [1,{"a":[2]}]
// gives 3 and a plain number gives 0. The text is not validated; that is left to the parser.
int JsonDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (inString) {
            // An escape takes the next character with it, so an escaped quote does not end the
            // string and brackets after it stay uncounted.
            if (c == '\\') {
                ++k;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest)
                deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The first two checks leave out untouched. It is reset after them, so a later failure leaves it
// partly filled, while parsed is written only on success. text must not view memory owned by out,
// because of that reset.
bool Decode(std::string_view text, Packet& out, std::string* error, Json* parsed) {
    if (text.empty())
        return Fail(error, "empty packet");
    if (text[0] < '0' || text[0] > '6')
        return Fail(error, "unknown packet type");
    out = Packet{};
    out.type = static_cast<EPacketType>(text[0] - '0');
    std::size_t i = 1;

    if (out.type == EPacketType::BINARY_EVENT || out.type == EPacketType::BINARY_ACK) {
        const std::size_t dash = text.find('-', i);
        // One to three characters may stand before the dash, so count stays at 999 or below until
        // the limit check. 52-["a"] gives 2, while 5-["a"] and 5["a"] fail.
        if (dash == std::string_view::npos || dash == i || dash - i > 3)
            return Fail(error, "bad attachment count");
        int count = 0;
        for (std::size_t k = i; k < dash; ++k) {
            if (!IsDigit(text[k]))
                return Fail(error, "bad attachment count");
            count = count * 10 + (text[k] - '0');
        }
        if (count > K_MAX_ATTACHMENTS)
            return Fail(error, "too many attachments");
        out.attachments = count;
        i = dash + 1;
    }

    // In 2/chat,12["hi"] the comma is at index 6, so nsp becomes /chat and i moves to 7. A
    // namespace without a comma runs to the end, so 0/admin has no payload. Without a leading
    // slash nsp keeps its default.
    if (i < text.size() && text[i] == '/') {
        const std::size_t comma = text.find(',', i);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        out.nsp.assign(text.substr(i, end - i));
        i = comma == std::string_view::npos ? text.size() : comma + 1;
    }

    if (i < text.size() && IsDigit(text[i])) {
        int64_t id = 0;
        int digits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            // Fifteen digits keep id below 10^15, well inside int64_t, so the multiplication
            // cannot overflow.
            if (++digits > 15)
                return Fail(error, "acknowledgement id too long");
            id = id * 10 + (text[i] - '0');
            ++i;
        }
        out.id = id;
    }

    const std::string_view body = text.substr(i);
    Json payload;
    const bool present = !body.empty();
    if (present) {
        if (JsonDepth(body) > K_MAX_JSON_DEPTH)
            return Fail(error, "payload nested too deeply");
        payload = Platform::JsonReader::Parse(body);
        if (payload.is_discarded())
            return Fail(error, "payload is not JSON");
    }
    if (!PayloadFits(out.type, payload, present))
        return Fail(error, "payload does not fit the packet type");
    out.json.assign(body);
    if (parsed)
        *parsed = std::move(payload);
    return true;
}

std::string EncodeEvent(std::string_view nsp, std::string_view event, const Json& args,
                        int64_t id) {
    std::string out;
    out += '2';
    if (!nsp.empty() && nsp != "/") {
        out += nsp;
        out += ',';
    }
    if (id >= 0)
        out += std::to_string(id);
    out += '[';
    // Dumping the name quotes and escapes it. The replace handler turns invalid UTF-8 into U+FFFD,
    // where the default one would throw.
    out += Json(event).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (args.is_array()) {
        for (const auto& arg : args) {
            out += ',';
            out += arg.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    }
    out += ']';
    return out;
}

// An array passed here stays one argument: event "a" with [1,2] gives 2["a",[1,2]], where
// EncodeEvent gives 2["a",1,2].
std::string EncodeEventWithArgument(std::string_view nsp, std::string_view event, const Json& arg,
                                    int64_t id) {
    std::string out;
    out += '2';
    if (!nsp.empty() && nsp != "/") {
        out += nsp;
        out += ',';
    }
    if (id >= 0)
        out += std::to_string(id);
    out += '[';
    out += Json(event).dump(-1, ' ', false, Json::error_handler_t::replace);
    out += ',';
    out += arg.dump(-1, ' ', false, Json::error_handler_t::replace);
    out += ']';
    return out;
}

// An integer name becomes decimal text, so [7,"x"] gives "7" and ["x"]. args must be a different
// object from payload, because it is reset before the copying starts.
bool ParseEvent(const Json& payload, std::string& name, Json& args) {
    if (!payload.is_array() || payload.empty())
        return false;
    const Json& first = payload.front();
    if (first.is_string()) {
        name = first.get<std::string>();
    } else if (first.is_number_integer()) {
        name = std::to_string(first.get<int64_t>());
    } else {
        return false;
    }
    args = Json::array();
    for (std::size_t k = 1; k < payload.size(); ++k) args.push_back(payload[k]);
    return true;
}

// A false return leaves payload and args untouched. After success payload has been moved from, so
// its old content is gone.
bool TakeEvent(Json& payload, std::string& name, Json& args) {
    if (!payload.is_array() || payload.empty())
        return false;
    Json& first = payload.front();
    if (first.is_string()) {
        name = std::move(first.get_ref<std::string&>());
    } else if (first.is_number_integer()) {
        name = std::to_string(first.get<int64_t>());
    } else {
        return false;
    }
    // The name has to be taken before this, since erasing the element invalidates first. What
    // remains is already the argument array.
    payload.erase(payload.begin());
    args = std::move(payload);
    return true;
}

// Works in place and recurses once per nesting level, so it relies on the depth limit Decode
// applies. Placeholders replaced before a failure stay replaced. Several may name the same
// attachment, as its bytes are copied.
bool FillPlaceholders(Json& value, const std::vector<std::string>& attachments) {
    if (value.is_object()) {
        const auto flag = value.find("_placeholder");
        const auto num = value.find("num");
        // The object must have exactly these two members; with a third one, a false flag or a
        // negative num it is walked as ordinary data.
        if (value.size() == 2 && flag != value.end() && flag->is_boolean() && flag->get<bool>() &&
            num != value.end() && num->is_number_unsigned()) {
            const auto index = num->get<uint64_t>();
            if (index >= attachments.size())
                return false;
            const std::string& bytes = attachments[index];
            value = Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            return true;
        }
        for (auto& [key, child] : value.items())
            if (!FillPlaceholders(child, attachments))
                return false;
    } else if (value.is_array()) {
        for (auto& child : value)
            if (!FillPlaceholders(child, attachments))
                return false;
    }
    return true;
}

const char* TypeName(EPacketType type) {
    switch (type) {
        case EPacketType::CONNECT:
            return "CONNECT";
        case EPacketType::DISCONNECT:
            return "DISCONNECT";
        case EPacketType::EVENT:
            return "EVENT";
        case EPacketType::ACK:
            return "ACK";
        case EPacketType::CONNECT_ERROR:
            return "CONNECT_ERROR";
        case EPacketType::BINARY_EVENT:
            return "BINARY_EVENT";
        case EPacketType::BINARY_ACK:
            return "BINARY_ACK";
    }
    // Reached when type holds a value outside the enumerators, such as one made by a cast.
    return "UNKNOWN";
}

}  // namespace Platform::Net::SocketIo
