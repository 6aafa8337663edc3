/*
 * Turns ISO 8601 text into UTC seconds and back. ParseDateTime moves one TextCursor from left to
 * right, and as each successful step consumes its characters, the order of the calls is the
 * accepted grammar. ReadZone handles the suffix, and text left over after it fails the parse. The
 * date and clock ranges are checked once the whole text is read.
 */
#include "protocol/DateTime.h"

#include <cstdio>

namespace protocol {
namespace {

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos == _text.size(); }
    // The '\0' at the end lets Take and Digits run without bounds checks of their own. Never call
    // Take('\0'): it would match there and step past the text.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++_pos;
        return true;
    }
    // Exactly `count` decimal digits.
    bool Digits(int count, int& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            char c = Peek();
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
            ++_pos;
        }
        return true;
    }
    void SkipDigits() {
        while (Peek() >= '0' && Peek() <= '9') ++_pos;
    }

private:
    std::string_view _text;
    std::size_t _pos = 0;
};

// The zone suffix as an offset from UTC in minutes; false when it is malformed.
bool ReadZone(TextCursor& in, int& offsetMinutes) {
    offsetMinutes = 0;
    if (in.AtEnd() || in.Take('Z') || in.Take('z')) return true;
    int sign = in.Take('+') ? 1 : in.Take('-') ? -1 : 0;
    if (sign == 0) return false;
    int hours = 0, minutes = 0;
    if (!in.Digits(2, hours) || hours > 23) return false;
    if (!in.AtEnd()) {
        in.Take(':');
        if (!in.Digits(2, minutes) || minutes > 59) return false;
    }
    // "+09:00" gives 540 and "-05" gives -300.
    offsetMinutes = sign * (hours * 60 + minutes);
    return true;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    TextCursor in(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!in.Digits(4, y) || !in.Take('-') || !in.Digits(2, mo) || !in.Take('-') || !in.Digits(2, d))
        return std::nullopt;
    if (!in.Take('T') && !in.Take('t') && !in.Take(' ')) return std::nullopt;
    if (!in.Digits(2, h) || !in.Take(':') || !in.Digits(2, mi)) return std::nullopt;
    // Seconds may be left out and then stay 0, but a ':' must be followed by two digits.
    if (in.Take(':') && !in.Digits(2, s)) return std::nullopt;
    if (in.Take('.') || in.Take(',')) {
        if (in.Peek() < '0' || in.Peek() > '9') return std::nullopt;
        in.SkipDigits();
    }
    int offsetMinutes = 0;
    if (!ReadZone(in, offsetMinutes) || !in.AtEnd()) return std::nullopt;
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // date.ok() knows month lengths and leap years, so 2023-02-29 fails here.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // The offset is subtracted because local time east of UTC runs ahead: 09:30 at +09:00 becomes
    // 00:30 UTC.
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s} - minutes{offsetMinutes};
}

std::string FormatDateTime(std::chrono::sys_seconds at) {
    using namespace std::chrono;
    // floor, not truncation, keeps times before 1970 right: one second before the epoch gives
    // 1969-12-31 and 23:59:59.
    auto dayStart = floor<days>(at);
    year_month_day date{dayStart};
    hh_mm_ss time{at - dayStart};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace protocol
