// Number conversion of reply values. std::from_chars never looks at the process locale, so
// a controller's "12.5" stays 12.5 on a machine whose locale writes "12,5".
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "reply_parser.h"

namespace voded {
namespace {

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// from_chars reports a result out of range without a value; strtod gives HUGE_VAL for an
// overflow and 0 for an underflow. Decide which from the position of the leading
// significant digit of the matched text [begin, end) and its exponent (a power of ten for
// decimal text, of two for hexadecimal text, whose digits count four bits each).
bool Overflows(const char* begin, const char* end, bool hex) {
  const char exponent_mark = hex ? 'p' : 'e';
  bool seen_point = false;
  bool seen_significant = false;
  long long integer_digits = 0;
  long long zeros_after_point = 0;
  const char* p = begin;
  for (; p < end; ++p) {
    char c = *p;
    if (c == '.') {
      seen_point = true;
      continue;
    }
    if ((c | 0x20) == exponent_mark) break;
    if (!seen_point) {
      if (seen_significant || c != '0') {
        seen_significant = true;
        ++integer_digits;
      }
    } else if (!seen_significant) {
      if (c == '0') {
        ++zeros_after_point;
      } else {
        seen_significant = true;
      }
    }
  }
  const long long lead = integer_digits > 0 ? integer_digits - 1 : -(zeros_after_point + 1);
  long long exponent = 0;
  if (p < end) {
    ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p < end && IsDigit(*p); ++p) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  const long long magnitude = hex ? lead * 4 + exponent : lead + exponent;
  return magnitude >= 0;
}

// The end of the longest prefix of `p` that strtod's grammar reads as digits with an optional
// point and exponent (after "0x": hexadecimal digits and a 'p' exponent), or `p` itself when
// there is no digit. An exponent mark without a digit after it (and its sign) is not part of
// the number. from_chars gets exactly this text: its own grammar differs at the edges (a
// minus sign, a sign in the exponent).
const char* ScanDigits(const char* p, bool hex) {
  const auto is_digit = hex ? IsHexDigit : IsDigit;
  const char* q = p;
  bool any = false;
  for (; is_digit(*q); ++q) any = true;
  if (*q == '.') {
    for (++q; is_digit(*q); ++q) any = true;
  }
  if (!any) return p;
  if ((*q | 0x20) == (hex ? 'p' : 'e')) {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') ++e;
    if (IsDigit(*e)) {
      for (; IsDigit(*e); ++e) {
      }
      q = e;
    }
  }
  return q;
}

bool StartsWithNoCase(const char* p, const char* word) {
  for (; *word; ++p, ++word) {
    if ((*p | 0x20) != *word) return false;
  }
  return true;
}

}  // namespace

double ParseReplyNumber(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = text;
  while (IsCSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';

  double value = 0.0;
  if (StartsWithNoCase(p, "inf")) {
    value = std::numeric_limits<double>::infinity();
  } else if (StartsWithNoCase(p, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else {
    bool hex = false;
    if (p[0] == '0' && (p[1] | 0x20) == 'x' && ScanDigits(p + 2, true) != p + 2) {
      hex = true;
      p += 2;
    }
    const char* end = ScanDigits(p, hex);
    if (end == p) return 0.0;  // no number at all
    const auto result =
        std::from_chars(p, end, value, hex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
      value = Overflows(p, end, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
      return 0.0;
    }
  }
  return negative ? -value : value;
}

bool ParseReplyNonZeroInteger(const char* text) {
  if (text == nullptr) return false;
  const char* p = text;
  while (IsCSpace(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  for (; IsDigit(*p); ++p) {
    if (*p != '0') return true;
  }
  return false;
}

}  // namespace voded
