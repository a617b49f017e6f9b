#pragma once
// The crash reporter: what a crash report would carry about who was playing.
// The game hands it the account's user id once signed in, and asks that
// uncaught exceptions be reported as fatal.
//
//   CrashReporting::Instance().SetUserId(userId);
//
// The local reporter only keeps and logs what it is told; there is nothing to
// upload. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    // "" clears it.
    virtual void SetUserId(std::string_view userId) = 0;
    virtual std::string UserId() const = 0;
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual bool ReportsUncaughtExceptionsAsFatal() const = 0;
};

class LocalCrashReporter : public CrashReporter {
public:
    // Longer ids are cut, as the real reporter's key limit does.
    static constexpr std::size_t kMaxUserIdBytes = 1024;

    void SetUserId(std::string_view userId) override;
    std::string UserId() const override { return m_userId; }
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    bool ReportsUncaughtExceptionsAsFatal() const override { return m_fatal; }

private:
    std::string m_userId;
    bool m_fatal = false;
};

namespace CrashReporting {

// The installed reporter; a LocalCrashReporter until SetService is called.
CrashReporter& Instance();
// Installs a reporter; nullptr puts a fresh local one back.
void SetService(std::unique_ptr<CrashReporter> reporter);
// The installed reporter when it is the local one, else nullptr.
LocalCrashReporter* Local();

}  // namespace CrashReporting
}  // namespace Platform
