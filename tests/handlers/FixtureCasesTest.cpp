// The handlers of the player-state, catalogue and settings subcommands, case
// by case from the JSON fixtures in fixtures/: each case puts the records in
// a state (a "before" pack through the handlers themselves, then "set"),
// delivers its "pack" through the real dispatcher and checks
//   "events"   every event raised, in order, with its arguments;
//   "expect"   what the records hold afterwards (names as in Probes.h);
//   "during"   what the records already hold while a named event's
//              listeners run (a record is written before its event);
//   "warns"    the hub's warnings, by a part of their text (none otherwise).
// No case may write to the error log.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Files.h"
#include "platform/core/Loose.h"
#include "tests/handlers/EventLog.h"
#include "tests/handlers/HandlerFixture.h"
#include "tests/handlers/Probes.h"

namespace HandlerTest {
namespace {

struct Case {
    std::string file;
    std::string name;
    Json spec;
};

std::vector<Case> LoadCases() {
    std::vector<Case> cases;
    const std::filesystem::path folder =
        std::filesystem::path(KORVANE_SOURCE_DIR) / "tests/handlers/fixtures";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const auto text = Platform::Files::ReadAll(path);
        const auto parsed = text ? Platform::Loose::Parse(*text) : std::nullopt;
        const std::string file = path.stem().string();
        if (!parsed || !parsed->is_array()) {
            cases.push_back({file, "unreadable", Json()});
            continue;
        }
        for (const Json& spec : *parsed) cases.push_back({file, spec.value("name", "?"), spec});
    }
    return cases;
}

const std::vector<Case>& AllCases() {
    static const std::vector<Case> cases = LoadCases();
    return cases;
}

// The file, the case's place and the start of its description: short enough
// for a readable test listing, unique by the place; failures print it whole.
std::string TestName(const Case& c, size_t index) {
    constexpr size_t kDescription = 40;
    std::string name = c.file + "_" + std::to_string(index) + "_" + c.name.substr(0, kDescription);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    while (name.back() == '_') name.pop_back();
    return name;
}

class FixtureCasesTest : public HandlerFixture, public ::testing::WithParamInterface<size_t> {
protected:
    void CheckProbes(const Json& expected, const std::string& when) {
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::optional<Json> actual = Probes::Read(it.key());
            ASSERT_TRUE(actual.has_value()) << "unknown probe " << it.key();
            EXPECT_TRUE(Probes::Matches(*actual, it.value()))
                << when << ": " << it.key() << " is " << actual->dump() << ", expected "
                << it.value().dump();
        }
    }
};

TEST_P(FixtureCasesTest, Holds) {
    const Case& c = AllCases()[GetParam()];
    SCOPED_TRACE(c.file + ": " + c.name);
    ASSERT_TRUE(c.spec.is_object()) << c.file << ".json is not a list of cases";
    const Json& spec = c.spec;

    if (spec.contains("before"))
        Deliver(spec["before"]);
    ASSERT_TRUE(HandlerWarnings().empty())
        << "the \"before\" pack warned: " << HandlerWarnings().front();
    const Json set = spec.value("set", Json::object());
    for (auto it = set.begin(); it != set.end(); ++it)
        ASSERT_TRUE(Probes::Write(it.key(), it.value())) << "cannot set " << it.key();
    log.Clear();

    EventLog events(*core);
    const Json during = spec.value("during", Json::object());
    events.onRaise = [&](const std::string& name) {
        if (during.contains(name))
            CheckProbes(during[name], "during " + name);
    };
    Deliver(spec.value("pack", Json::array()));

    EXPECT_EQ(events.raised, spec.value("events", std::vector<std::string>{}));
    CheckProbes(spec.value("expect", Json::object()), "after the pack");

    const std::vector<std::string> warnings = HandlerWarnings();
    const std::vector<std::string> expectedWarnings =
        spec.value("warns", std::vector<std::string>{});
    for (const std::string& part : expectedWarnings) {
        bool found = false;
        for (const std::string& w : warnings) found = found || w.find(part) != std::string::npos;
        EXPECT_TRUE(found) << "no warning with \"" << part << "\"";
    }
    if (expectedWarnings.empty()) {
        EXPECT_EQ(warnings, std::vector<std::string>{});
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureCasesTest, ::testing::Range<size_t>(0, AllCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return TestName(AllCases()[info.param], info.param);
                         });

}  // namespace
}  // namespace HandlerTest
