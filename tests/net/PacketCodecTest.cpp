/*
 * Checks the parts of the network layer that need no socket: Engine.IO framing, Socket.IO packets,
 * URLs, form encoding and the reconnect backoff. Most tests walk a table of inputs with the
 * expected fields, and rows marked as not ok check the refusal alone. Accepted packets are also
 * encoded again and compared with the input text, so a change to a decoder usually needs the
 * matching change in its encoder. The tests share no state; the backoff table replaces the random
 * source with a fixed number to make its delays exact.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/net/Backoff.h"
#include "platform/net/EngineIoPacket.h"
#include "platform/net/SocketIoPacket.h"
#include "platform/net/Url.h"

namespace Eio = Platform::Net::EngineIo;
namespace Sio = Platform::Net::SocketIo;
using Json = nlohmann::ordered_json;
using Platform::Net::Url;

TEST(EngineIoPacket, DecodesEveryTypeAndRejectsBadFrames) {
    // The fields after ok have a meaning just for accepted frames; refused rows fill them with
    // placeholders that are not compared.
    struct Case {
        std::string text;
        bool ok;
        Eio::EPacketType type;
        std::string data;
        bool binary;
    };
    // The first character picks the type, 0 to 6, and the rest is data. A leading b marks a binary
    // message in base64: bAQID gives the bytes 1, 2, 3. A lone b is an empty binary message, while
    // an empty frame, the digit 7 or broken base64 is refused.
    const Case cases[] = {
        {"0{\"sid\":\"a\"}", true, Eio::EPacketType::OPEN, "{\"sid\":\"a\"}", false},
        {"1", true, Eio::EPacketType::CLOSE, "", false},
        {"2", true, Eio::EPacketType::PING, "", false},
        {"2probe", true, Eio::EPacketType::PING, "probe", false},
        {"3probe", true, Eio::EPacketType::PONG, "probe", false},
        {"4hello \xe2\x82\xac", true, Eio::EPacketType::MESSAGE, "hello \xe2\x82\xac", false},
        {"5", true, Eio::EPacketType::UPGRADE, "", false},
        {"6", true, Eio::EPacketType::NOOP, "", false},
        {"bAQID", true, Eio::EPacketType::MESSAGE, std::string("\x01\x02\x03"), true},
        {"b", true, Eio::EPacketType::MESSAGE, "", true},
        {"", false, {}, "", false},
        {"7", false, {}, "", false},
        {"x4", false, {}, "", false},
        {"b!!!", false, {}, "", false},
        {std::string("\x1e", 1), false, {}, "", false},
    };
    for (const auto& c : cases) {
        Eio::Packet packet;
        ASSERT_EQ(Eio::Decode(c.text, packet), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(packet.type, c.type) << c.text;
        EXPECT_EQ(packet.data, c.data) << c.text;
        EXPECT_EQ(packet.binary, c.binary) << c.text;
        // What decodes also encodes back to the same text.
        EXPECT_EQ(Eio::Encode(packet), c.text);
    }
}

TEST(EngineIoPacket, PollingPayloadsUseTheRecordSeparator) {
    struct Case {
        std::string payload;
        bool ok;
        std::vector<std::string> records;  // each re-encoded packet
    };
    const std::string rs = "\x1e";
    // One bad record refuses the whole payload. A separator at the start, at the end or doubled
    // leaves an empty record, which is not a packet. A bare 4 is different: it is a message with
    // empty data, so two of them joined by a separator are valid.
    const Case cases[] = {
        {"4hello", true, {"4hello"}},
        {"2" + rs + "4a" + rs + "6", true, {"2", "4a", "6"}},
        {"4[\"a\",\"x\x1ey\"]",
         false,
         {}},  // a separator inside data splits the record: the rest is no packet
        {"4a" + rs + "bAQID", true, {"4a", "bAQID"}},
        {"4a" + rs, false, {}},
        {rs + "4a", false, {}},
        {"4a" + rs + rs + "4b", false, {}},
        {"", false, {}},
        {"4" + rs + "4", true, {"4", "4"}},
    };
    for (const auto& c : cases) {
        std::vector<Eio::Packet> packets;
        ASSERT_EQ(Eio::DecodePayload(c.payload, packets), c.ok) << c.payload;
        if (!c.ok)
            continue;
        ASSERT_EQ(packets.size(), c.records.size());
        for (std::size_t i = 0; i < packets.size(); ++i)
            EXPECT_EQ(Eio::Encode(packets[i]), c.records[i]);
        EXPECT_EQ(Eio::EncodePayload(packets), c.payload);
    }
}

TEST(EngineIoPacket, PayloadRecordLimitAndEmptyEncoding) {
    std::string payload = "6";
    // Nine more records bring the total to ten. The literal is split in two because "\x1e6" would
    // be read as one longer hex escape.
    for (int i = 0; i < 9; ++i)
        payload +=
            "\x1e"
            "6";
    std::vector<Eio::Packet> packets;
    // The limit is inclusive: ten records pass with a limit of 10 and are refused with 9.
    EXPECT_TRUE(Eio::DecodePayload(payload, packets, 10));
    EXPECT_FALSE(Eio::DecodePayload(payload, packets, 9));
    EXPECT_EQ(Eio::EncodePayload({}), "");
}

TEST(EngineIoPacket, Base64RoundTripsEveryLength) {
    // The lengths cover each remainder modulo three, and so two, one or no padding signs. The last
    // row encodes to both special characters, / and +, and holds a zero byte, which is why its
    // length is given explicitly.
    const std::pair<std::string, std::string> known[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\x00\xfe", 3), "/wD+"},
    };
    for (const auto& [raw, encoded] : known) {
        EXPECT_EQ(Eio::Base64Encode(raw), encoded);
        std::string back;
        ASSERT_TRUE(Eio::Base64Decode(encoded, back));
        EXPECT_EQ(back, raw);
    }
    std::string out;
    EXPECT_TRUE(Eio::Base64Decode("Zm9vYg", out));  // padding is optional
    EXPECT_EQ(out, "foob");
    // A single leftover character carries six bits, too few for a byte, so Z and the fifth
    // character of Zm9vY are refused. The other two contain characters outside the alphabet.
    for (const char* bad : {"Z", "Zm9v!", "Zm 9v", "Zm9vY"})
        EXPECT_FALSE(Eio::Base64Decode(bad, out)) << bad;
}

TEST(SocketIoPacket, DecodesTheWireForms) {
    struct Case {
        std::string text;
        bool ok;
        Sio::EPacketType type;
        std::string nsp;
        int64_t id;
        int attachments;
        std::string json;
    };
    // The header is read in a fixed order: type digit, attachment count with a dash, namespace
    // with a comma, id, then JSON. So 62-/x,4[] is type 6 with 2 attachments, namespace /x, id 4
    // and the body []. In 212["hello"] the first 2 is the type and 12 the id. Without a namespace
    // the result is /, and without an id it is -1. The 16-digit id is refused although it would
    // fit an int64_t, and so is a count of 999.
    const Case cases[] = {
        {"0", true, Sio::EPacketType::CONNECT, "/", -1, 0, ""},
        {"0{\"sid\":\"x\"}", true, Sio::EPacketType::CONNECT, "/", -1, 0, "{\"sid\":\"x\"}"},
        {"0/admin,{\"sid\":\"x\"}", true, Sio::EPacketType::CONNECT, "/admin", -1, 0,
         "{\"sid\":\"x\"}"},
        {"0/admin,", true, Sio::EPacketType::CONNECT, "/admin", -1, 0, ""},
        {"1", true, Sio::EPacketType::DISCONNECT, "/", -1, 0, ""},
        {"1/admin,", true, Sio::EPacketType::DISCONNECT, "/admin", -1, 0, ""},
        {"2[\"hello\",1]", true, Sio::EPacketType::EVENT, "/", -1, 0, "[\"hello\",1]"},
        {"212[\"hello\"]", true, Sio::EPacketType::EVENT, "/", 12, 0, "[\"hello\"]"},
        {"2/chat,7[\"m\",{\"a\":1}]", true, Sio::EPacketType::EVENT, "/chat", 7, 0,
         "[\"m\",{\"a\":1}]"},
        {"2[5]", true, Sio::EPacketType::EVENT, "/", -1, 0, "[5]"},
        {"33[]", true, Sio::EPacketType::ACK, "/", 3, 0, "[]"},
        {"4{\"message\":\"no\"}", true, Sio::EPacketType::CONNECT_ERROR, "/", -1, 0,
         "{\"message\":\"no\"}"},
        {"4\"no\"", true, Sio::EPacketType::CONNECT_ERROR, "/", -1, 0, "\"no\""},
        {"51-[\"up\",{\"_placeholder\":true,\"num\":0}]", true, Sio::EPacketType::BINARY_EVENT, "/",
         -1, 1, "[\"up\",{\"_placeholder\":true,\"num\":0}]"},
        {"62-/x,4[]", true, Sio::EPacketType::BINARY_ACK, "/x", 4, 2, "[]"},
        // Refused: unknown type, broken JSON, wrong shapes, reserved names, bad headers.
        {"", false, {}, "", 0, 0, ""},
        {"7[]", false, {}, "", 0, 0, ""},
        {"x", false, {}, "", 0, 0, ""},
        {"2[\"a\"", false, {}, "", 0, 0, ""},
        {"2{\"a\":1}", false, {}, "", 0, 0, ""},
        {"2[]", false, {}, "", 0, 0, ""},
        {"2", false, {}, "", 0, 0, ""},
        {"2[null]", false, {}, "", 0, 0, ""},
        {"2[\"connect\"]", false, {}, "", 0, 0, ""},
        {"2[\"disconnect\",1]", false, {}, "", 0, 0, ""},
        {"1{}", false, {}, "", 0, 0, ""},
        {"0[]", false, {}, "", 0, 0, ""},
        {"4", false, {}, "", 0, 0, ""},
        {"3{}", false, {}, "", 0, 0, ""},
        {"5[\"a\"]", false, {}, "", 0, 0, ""},
        {"5-[\"a\"]", false, {}, "", 0, 0, ""},
        {"5x-[\"a\"]", false, {}, "", 0, 0, ""},
        {"5999-[\"a\"]", false, {}, "", 0, 0, ""},
        {"21234567890123456[\"a\"]", false, {}, "", 0, 0, ""},
        {"2[\"a\"] trailing", false, {}, "", 0, 0, ""},
    };
    for (const auto& c : cases) {
        Sio::Packet packet;
        std::string error;
        ASSERT_EQ(Sio::Decode(c.text, packet, &error), c.ok) << c.text << " : " << error;
        if (!c.ok) {
            // A refusal has to come with a reason in error, whatever the cause.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(packet.type, c.type) << c.text;
        EXPECT_EQ(packet.nsp, c.nsp) << c.text;
        EXPECT_EQ(packet.id, c.id) << c.text;
        EXPECT_EQ(packet.attachments, c.attachments) << c.text;
        EXPECT_EQ(packet.json, c.json) << c.text;
        // Encoding leaves the defaults out: namespace / and id -1 add nothing to the text, or a
        // plain 0 would not come back as 0.
        EXPECT_EQ(Sio::Encode(packet), c.text) << c.text;
    }
    // A namespace at the very end needs no comma.
    Sio::Packet packet;
    // This form stays out of the table because it does not survive the round trip: the same packet
    // encodes as 0/admin, with the comma.
    ASSERT_TRUE(Sio::Decode("0/admin", packet));
    EXPECT_EQ(packet.nsp, "/admin");
}

TEST(SocketIoPacket, RefusesDeeplyNestedPayloadsBeforeParsing) {
    std::string deep = "2[\"e\",";
    // The brackets are never closed, so this text is broken JSON as well. The exact error message
    // below is therefore what shows that the depth check came before the parser.
    for (int i = 0; i < 100000; ++i) deep += '[';
    Sio::Packet packet;
    std::string error;
    EXPECT_FALSE(Sio::Decode(deep, packet, &error));
    EXPECT_EQ(error, "payload nested too deeply");
    // Brackets inside strings do not count.
    EXPECT_EQ(Sio::JsonDepth("[\"[[[[\\\"[[\",{\"a\":[1]}]"), 3);
}

TEST(SocketIoPacket, EncodesEventsWithJsonArguments) {
    // ordered_json keeps b before a, so the encoded text can be compared character by character.
    // With a sorting JSON type the keys would change places.
    const Json map = Json::parse(R"({"b":1,"a":"x\"y","n":[1.5,null,true]})");
    EXPECT_EQ(Sio::EncodeEventWithArgument("/", "command", map),
              R"(2["command",{"b":1,"a":"x\"y","n":[1.5,null,true]}])");
    EXPECT_EQ(Sio::EncodeEvent("/", "e", Json::array()), "2[\"e\"]");
    // The elements of the array become separate arguments after the event name, and the id 9
    // stands between the namespace's comma and the body.
    EXPECT_EQ(Sio::EncodeEvent("/chat", "e", Json::array({1, "two"}), 9),
              "2/chat,9[\"e\",1,\"two\"]");
    EXPECT_EQ(Sio::EncodeEvent("/", "quote\"name", Json::array()), "2[\"quote\\\"name\"]");
    // Invalid UTF-8 from the game never throws; it is replaced.
    EXPECT_NO_THROW(Sio::EncodeEventWithArgument("/", "e", Json("bad \xff text")));

    // What we encode decodes back to the same name and arguments.
    Sio::Packet packet;
    Json payload;
    // Passes no error string, which is allowed, and takes the parsed JSON through the last
    // parameter, so that ParseEvent can split it into name and arguments without parsing the text
    // again.
    ASSERT_TRUE(
        Sio::Decode(Sio::EncodeEventWithArgument("/", "command", map), packet, nullptr, &payload));
    std::string name;
    Json args;
    ASSERT_TRUE(Sio::ParseEvent(payload, name, args));
    EXPECT_EQ(name, "command");
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], map);
}

TEST(SocketIoPacket, FillsBinaryPlaceholders) {
    Json payload = Json::parse(
        R"(["up",{"file":{"_placeholder":true,"num":1},"n":2},{"_placeholder":true,"num":0}])");
    // num is an index into this list, not the order of appearance: the first placeholder has num 1
    // and takes the bytes 0 and 1, the second has num 0 and takes AB. The explicit length keeps
    // the leading zero byte.
    ASSERT_TRUE(Sio::FillPlaceholders(payload, {std::string("AB"), std::string("\x00\x01", 2)}));
    EXPECT_TRUE(payload[1]["file"].is_binary());
    EXPECT_EQ(payload[1]["file"].get_binary().size(), 2u);
    EXPECT_EQ(payload[1]["file"].get_binary()[1], 1);
    EXPECT_EQ(payload[2].get_binary()[0], 'A');
    Json missing = Json::parse(R"(["up",{"_placeholder":true,"num":2}])");
    // Index 2 is out of range with one attachment, so filling fails instead of leaving the
    // placeholder in the event.
    EXPECT_FALSE(Sio::FillPlaceholders(missing, {"a"}));
    // Something that only looks like a placeholder stays as it is.
    Json lookalike = Json::parse(R"(["up",{"_placeholder":true,"num":0,"extra":1}])");
    // The extra key makes this an ordinary object. The call still succeeds, although the one
    // attachment given is then used by nothing.
    EXPECT_TRUE(Sio::FillPlaceholders(lookalike, {"a"}));
    EXPECT_TRUE(lookalike[1].is_object());
}

TEST(Url, ParsesWhatTheClientsAccept) {
    struct Case {
        std::string text;
        bool ok;
        std::string scheme, host;
        int port;
        std::string path, query, hostHeader;
    };
    const Case cases[] = {
        {"https://game.example.com/core/", true, "https", "game.example.com", 443, "/core/", "",
         "game.example.com"},
        {"http://127.0.0.1:8080", true, "http", "127.0.0.1", 8080, "/", "", "127.0.0.1:8080"},
        {"WSS://Host:443/a?b=c#frag", true, "wss", "host", 443, "/a", "b=c", "host"},
        {"ws://[::1]:9000/x", true, "ws", "::1", 9000, "/x", "", "[::1]:9000"},
        {"http://h?x=1", true, "http", "h", 80, "/", "x=1", "h"},
        {"ftp://h/", false, "", "", 0, "", "", ""},
        {"http://", false, "", "", 0, "", "", ""},
        {"http://user:pw@h/", false, "", "", 0, "", "", ""},
        {"http://h:0/", false, "", "", 0, "", "", ""},
        {"http://h:65536/", false, "", "", 0, "", "", ""},
        {"http://h:8a/", false, "", "", 0, "", "", ""},
        {"http://h/a b", false, "", "", 0, "", "", ""},
        {"http://h/a\r\nX: y", false, "", "", 0, "", "", ""},
        {"h/a", false, "", "", 0, "", "", ""},
        {"http://ho st/", false, "", "", 0, "", "", ""},
    };
    for (const auto& c : cases) {
        const auto url = Url::Parse(c.text);
        ASSERT_EQ(url.has_value(), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
        EXPECT_EQ(url->query, c.query);
        EXPECT_EQ(url->HostHeader(), c.hostHeader);
    }
}

TEST(Url, ResolvesRedirectLocations) {
    const auto base = Url::Parse("https://a.example/dir/page?q=1");
    ASSERT_TRUE(base);
    // From /dir/page?q=1, the reference next?x=2 replaces both page and the old query and gives
    // /dir/next?x=2. A lone query keeps the path, and a reference starting with // keeps just the
    // scheme.
    const std::pair<std::string, std::string> cases[] = {
        {"/other", "https://a.example/other"},
        {"next?x=2", "https://a.example/dir/next?x=2"},
        {"http://b.example:81/z", "http://b.example:81/z"},
        {"//c.example/y", "https://c.example/y"},
        {"?only=query", "https://a.example/dir/page?only=query"},
    };
    for (const auto& [reference, expected] : cases) {
        const auto resolved = base->Resolve(reference);
        ASSERT_TRUE(resolved) << reference;
        EXPECT_EQ(resolved->ToString(), expected);
    }
    // A reference that yields an invalid URL gives an empty result rather than an escaped one.
    EXPECT_FALSE(base->Resolve("/bad path"));
}

TEST(Url, FormEncodingEscapesEverythingButUnreserved) {
    // A space is written as %20 and not as a plus sign, and the four characters in x pass through
    // untouched.
    EXPECT_EQ(Platform::Net::FormEncode({{"data", "{\"a\":\"b c&d=e\"}"}, {"x", "~._-"}}),
              "data=%7B%22a%22%3A%22b%20c%26d%3De%22%7D&x=~._-");
    std::string decoded;
    // The decoder is more lenient than the encoder: it also takes + as a space and lower-case hex
    // digits.
    ASSERT_TRUE(Platform::Net::PercentDecode("a%20b+c%7e", decoded));
    EXPECT_EQ(decoded, "a b c~");
    // An escape cut short or with digits that are not hex fails the whole decode.
    EXPECT_FALSE(Platform::Net::PercentDecode("%2", decoded));
    EXPECT_FALSE(Platform::Net::PercentDecode("%zz", decoded));
}

TEST(Backoff, GrowsDoublingWithinTheRandomisationBandAndCaps) {
    using ms = std::chrono::milliseconds;
    struct Case {
        double random;
        std::vector<long> delays;
    };
    // 1 s doubling to at most 5 s with factor 0.5: the sign of the deviation
    // comes from the same draw (even tenth: minus, odd tenth: plus).
    const Case cases[] = {
        {0.0, {1000, 2000, 4000, 5000, 5000}},  {0.05, {975, 1950, 3900, 5000, 5000}},
        {0.15, {1075, 2150, 4300, 5000, 5000}}, {0.999, {1499, 2999, 5000, 5000, 5000}},
        {0.8, {600, 1200, 2400, 4800, 5000}},
    };
    for (const auto& c : cases) {
        Platform::Net::Backoff backoff(ms{1000}, ms{5000}, 0.5);
        // A fixed draw makes the delays exact; the copy of random in the lambda does not depend on
        // the loop variable.
        backoff.SetRandomSource([r = c.random] { return r; });
        for (std::size_t i = 0; i < c.delays.size(); ++i) {
            const auto delay = backoff.Duration();
            EXPECT_EQ(delay.count(), c.delays[i]) << "random " << c.random << " attempt " << i;
            // Both bounds take the attempt counted from 0, the same index that the Duration() call
            // just used up.
            EXPECT_GE(delay, backoff.LowerBound(static_cast<int>(i)));
            EXPECT_LE(delay, backoff.UpperBound(static_cast<int>(i)));
        }
        EXPECT_EQ(backoff.Attempts(), static_cast<int>(c.delays.size()));
        backoff.Reset();
        // Reset() must bring the count back to zero, so that the next outage starts again from the
        // shortest delay.
        EXPECT_EQ(backoff.Attempts(), 0);
    }
}

TEST(Backoff, StaysFiniteAfterVeryManyAttempts) {
    using ms = std::chrono::milliseconds;
    Platform::Net::Backoff backoff(ms{1000}, ms{5000}, 0.5);
    // Doubling 1000 ms this many times goes beyond the range of integers and of double, so the
    // growth must be held in check before the result becomes a duration. The built-in random
    // source is used here, hence ranges instead of exact values.
    for (int i = 0; i < 5000; ++i) {
        const auto delay = backoff.Duration();
        ASSERT_GE(delay.count(), 0);
        ASSERT_LE(delay.count(), 5000);
    }
    // Even the lower edge of the band lies above the cap by now, so both come down to 5000.
    EXPECT_EQ(backoff.LowerBound(10000).count(), 5000);
}
