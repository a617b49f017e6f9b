#pragma once
// What the localization registry refreshes when the server changes texts: a
// label that knows its key and shows its text again on request.

namespace Korvane::Localization {

class LocalizedLabel {
public:
    virtual void UpdateLocalizedText() = 0;

protected:
    ~LocalizedLabel() = default;
};

}  // namespace Korvane::Localization
