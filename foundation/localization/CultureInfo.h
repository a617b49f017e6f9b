#pragma once
// The number format of an interface language. The process itself runs with
// invariant number texts ("." decimal point, no grouping); screens that show
// a grouped number ("N0", e.g. 12,345 in English, 12.345 in Spanish) format it
// with the culture of the current language.

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::Localization {

struct CultureInfo {
    std::string_view name;  // "en-US"
    std::string_view groupSeparator;
    std::string_view decimalSeparator;

    // Rounded to a whole number (halves away from zero), digits grouped in threes.
    std::string FormatN0(double value) const;
    std::string FormatN0(int64_t value) const;

    static const CultureInfo& Invariant();
    // The cultures of the interface languages.
    static const CultureInfo& EnUS();
    static const CultureInfo& EsES();
    static const CultureInfo& FrFR();
    static const CultureInfo& DeDE();
    static const CultureInfo& ItIT();
    static const CultureInfo& PtBR();
    static const CultureInfo& RuRU();
    static const CultureInfo& ZhCN();
    static const CultureInfo& JaJP();
    static const CultureInfo& KoKR();
};

}  // namespace Korvane::Localization
