/*
 * Reads a whole number from the start of a text without failing on what follows it. ReadNumber
 * picks the hexadecimal or the decimal reader by a leading "&"; both pull characters from one
 * Reader, which skips blanks, so "& H 1 F" gives 31. An empty optional means a number that does
 * not fit, while a text without a number gives 0.
 */
#include "config/number_reading.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The characters of a text with the blanks left out, one at a time.
class Reader {
  public:
    explicit Reader(QStringView text) : text_(text) { SkipBlanks(); }
    // At the end this gives a null character, which matches no digit, sign or letter, so the loops
    // stop without a check of their own.
    QChar Peek() const { return pos_ < text_.size() ? text_[pos_] : QChar(); }
    void Next() {
        ++pos_;
        SkipBlanks();
    }
    bool Take(char16_t a, char16_t b) {
        if (Peek() == a || Peek() == b) {
            Next();
            return true;
        }
        return false;
    }

  private:
    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) {
            ++pos_;
        }
    }
    QStringView text_;
    qsizetype pos_ = 0;
};

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Eight digits fill all 32 bits, so "&HFFFFFFFF" gives -1. "&H" with no digits gives 0.
std::optional<std::int32_t> ReadHex(Reader& in) {
    std::uint32_t bits = 0;
    int digits = 0;
    for (;;) {
        const char16_t c = in.Peek().unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        }
        if (digit < 0) {
            break;
        }
        // Leading zeros count too: "&H000000001" has nine digits and gives nullopt.
        if (++digits > 8) {
            return std::nullopt;
        }
        bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        in.Next();
    }
    return static_cast<std::int32_t>(bits);
}

// Appends the digits that follow; how many there were.
int TakeDigits(Reader& in, std::string& out) {
    int count = 0;
    while (IsDigit(in.Peek())) {
        out.push_back(static_cast<char>(in.Peek().unicode()));
        in.Next();
        ++count;
    }
    return count;
}

// Collects the accepted characters into a plain string first, since from_chars knows nothing of
// the blanks between them: "1 234.5" becomes "1234.5" and gives 1234.
std::optional<std::int32_t> ReadDecimal(Reader& in) {
    std::string number;
    if (in.Peek() == u'-' || in.Peek() == u'+') {
        number.push_back(static_cast<char>(in.Peek().unicode()));
        in.Next();
    }
    int digits = TakeDigits(in, number);
    if (in.Peek() == u'.') {
        number.push_back('.');
        in.Next();
        digits += TakeDigits(in, number);
    }
    // A lone sign or point ends here, so the conversion below has at least one digit to work on.
    if (digits == 0) {
        return 0;
    }
    bool smallExponent = false;
    if (in.Take(u'e', u'E')) {
        std::string exponent = "e";
        if (in.Peek() == u'-' || in.Peek() == u'+') {
            smallExponent = in.Peek() == u'-';
            exponent.push_back(static_cast<char>(in.Peek().unicode()));
            in.Next();
        }
        // An exponent without digits is no exponent.
        if (TakeDigits(in, exponent) > 0) {
            number += exponent;
        }
    }
    double value = 0;
    const char* first = number.data();
    if (*first == '+') {
        ++first;  // from_chars takes no plus sign
    }
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
    (void)end;
    // The same error stands for too large and too small, and the exponent's sign tells them apart:
    // "1e999" gives nullopt, "1e-999" gives 0.
    if (error == std::errc::result_out_of_range) {
        if (!smallExponent) {
            return std::nullopt;
        }
        value = 0;
    } else if (error != std::errc()) {
        return 0;
    }
    // The default rounding mode rounds halves to the even neighbour.
    const double whole = std::nearbyint(value);
    // Checked after rounding and before the cast, which is undefined outside the range:
    // 2147483647.4 still fits, while 2147483647.5 rounds up to 2147483648 and gives nullopt.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::optional<std::int32_t> ReadNumber(QStringView text) {
    Reader in(text);
    if (in.Peek() == u'&') {
        in.Next();
        if (!in.Take(u'h', u'H')) {
            return 0;
        }
        return ReadHex(in);
    }
    return ReadDecimal(in);
}
