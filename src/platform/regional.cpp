/*
 * Turns the POSIX locale environment into a RegionalSettings value by way of ICU. Each category's
 * locale name is reduced to an ICU id. ICU locale data then gives the decimal separator and a
 * short-date pattern, and the pattern is widened to the whole year. FormatShortDate and
 * TodayShortDate format a calendar day with that pattern in GMT. FileNameCollator wraps an ICU
 * collator behind a pimpl, which keeps ICU out of the header. Text leaving ICU is converted from
 * UTF-8 to Windows-1250, lossily.
 */
#include "platform/regional.h"

#include <unicode/coll.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <ctime>

#include "platform/cp1250.h"

namespace lumadrin {
namespace {

// "cs_CZ.UTF-8@euro" -> "cs_CZ"; "C", "POSIX" and empty -> "C".
std::string IcuLocaleId(std::string_view posix) {
    // find_first_of returns npos when neither character appears, and substr(0, npos) then keeps
    // the whole name, so "de_DE" stays "de_DE".
    auto cut = posix.find_first_of(".@");
    std::string id(posix.substr(0, cut));
    if (id.empty() || id == "C" || id == "POSIX") return "C";
    return id;
}

std::string LocaleOfCategory(const char* category) {
    // The first variable that is set and non-empty wins, so LC_ALL overrides the category and LANG
    // is the last resort; an empty variable counts as unset.
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return IcuLocaleId(value);
    }
    return "C";
}

icu::Locale ToIcu(const std::string& id) {
    // C maps to ICU's root locale rather than to a locale named "C".
    return id == "C" ? icu::Locale::getRoot() : icu::Locale(id.c_str());
}

std::string ToCp1250(const icu::UnicodeString& s) {
    std::string utf8;
    s.toUTF8String(utf8);
    return Utf8ToCp1250Lossy(utf8);
}

void FillNumeric(RegionalSettings& r) {
    if (r.numeric_locale == "C") {
        r.decimal_separator = ".";
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    // On failure the separator keeps what it held, "." in a fresh RegionalSettings.
    icu::DecimalFormatSymbols symbols(ToIcu(r.numeric_locale), status);
    if (U_SUCCESS(status))
        r.decimal_separator = ToCp1250(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

void FillTime(RegionalSettings& r) {
    if (r.time_locale == "C") {
        r.short_date_pattern = "yyyy-MM-dd";
        return;
    }
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, ToIcu(r.time_locale)));
    // createDateInstance may return null or a formatter that is not a SimpleDateFormat; the
    // pattern then keeps its earlier value, "yyyy-MM-dd" by default.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        // Assigning {} empties the field first, because toUTF8String appends.
        pattern.toUTF8String(r.short_date_pattern = {});
    }
    // Desktop short dates show the whole year (14.12.2026); the locale data's short form often cuts it to two
    // digits, which reads badly under a gallery and beside a photo's date.
    auto& p = r.short_date_pattern;
    // Only a two-letter year is widened: "d.M.yy" becomes "d.M.y", which ICU prints with all its
    // digits. A pattern holding "yyy" or "yyyy" is left alone.
    if (auto at = p.find("yy"); at != std::string::npos && p.find("yyy") == std::string::npos)
        p.replace(at, 2, "y");
}

}  // namespace

std::string RegionalSettings::FormatShortDate(int year, int month, int day) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString pattern = icu::UnicodeString::fromUTF8(short_date_pattern);
    icu::SimpleDateFormat format(pattern, ToIcu(time_locale), status);
    // A pattern ICU rejects gives an empty string, not an exception.
    if (U_FAILURE(status)) return {};
    // The formatter and the calendar both use GMT, so the midnight built from year, month and day
    // is never moved to a neighbouring day by a time-zone offset.
    format.setTimeZone(*icu::TimeZone::getGMT());
    icu::GregorianCalendar cal(*icu::TimeZone::getGMT(), status);
    // clear() zeroes the time fields. set takes a zero-based month, so month 12 is passed as 11.
    cal.clear();
    cal.set(year, month - 1, day);
    UDate date = cal.getTime(status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    format.format(date, out);
    return ToCp1250(out);
}

std::string TodayShortDate(const RegionalSettings& regional) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to the calendar numbers that
    // FormatShortDate expects.
    return regional.FormatShortDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

RegionalSettings CLocaleRegionalSettings() {
    return RegionalSettings{};
}

RegionalSettings RegionalSettingsFromEnvironment() {
    RegionalSettings r;
    r.numeric_locale = LocaleOfCategory("LC_NUMERIC");
    r.time_locale = LocaleOfCategory("LC_TIME");
    r.collation_locale = LocaleOfCategory("LC_COLLATE");
    // Only collation falls back to cs_CZ; the numeric and time categories keep C.
    if (r.collation_locale == "C") r.collation_locale = "cs_CZ";
    FillNumeric(r);
    FillTime(r);
    return r;
}

RegionalSettings RegionalSettingsFor(std::string_view posix_locale) {
    RegionalSettings r;
    // All three categories share one id. Unlike RegionalSettingsFromEnvironment, a C locale keeps
    // C collation here.
    r.numeric_locale = r.time_locale = r.collation_locale = IcuLocaleId(posix_locale);
    FillNumeric(r);
    FillTime(r);
    return r;
}

struct FileNameCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

FileNameCollator::FileNameCollator(const std::string& collation_locale) : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(ToIcu(collation_locale), status));
    // An unknown or failing locale falls back to the root collator. status is reset first, since
    // ICU calls do nothing when handed a status that already shows failure.
    if (U_FAILURE(status) || !impl_->collator) {
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    // Secondary strength ignores case but keeps accents: "foto" and "FOTO" compare equal, while
    // "cesta" and "česta" do not.
    impl_->collator->setStrength(icu::Collator::SECONDARY);
}

FileNameCollator::~FileNameCollator() = default;
FileNameCollator::FileNameCollator(FileNameCollator&&) noexcept = default;
FileNameCollator& FileNameCollator::operator=(FileNameCollator&&) noexcept = default;

int FileNameCollator::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    auto r = impl_->collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                          icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    // On an ICU error the names are ordered by plain byte comparison.
    if (U_FAILURE(status)) return a.compare(b);
    return static_cast<int>(r);
}

}  // namespace lumadrin
