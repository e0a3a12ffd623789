/*
 * Holds the class entries for the exception hierarchy and the text helpers shared across the
 * framework: integer parsing and formatting, case folding and comparison, trimming, printf-style
 * formatting, and Latin-1 widening and narrowing. TryStrToInt64 is the single parser. TryStrToInt
 * narrows its result with 32-bit hex rules, and StrToInt turns failure into EConvertError. Case
 * handling is ASCII only, so bytes above 127 never change.
 */
#include "SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <limits>

// Every exception class declared in SysUtils.h, EParserError included, has its line here.
VODED_CLASS(Exception)
VODED_CLASS(EAbort)
VODED_CLASS(EConvertError)
VODED_CLASS(EOutOfMemory)
VODED_CLASS(EInvalidOperation)
VODED_CLASS(EInvalidCast)
VODED_CLASS(EListError)
VODED_CLASS(EStringListError)
VODED_CLASS(EComponentError)
VODED_CLASS(EPropertyError)
VODED_CLASS(EStreamError)
VODED_CLASS(EFileStreamError)
VODED_CLASS(EFCreateError)
VODED_CLASS(EFOpenError)
VODED_CLASS(EFilerError)
VODED_CLASS(EReadError)
VODED_CLASS(EWriteError)
VODED_CLASS(EClassNotFound)
VODED_CLASS(EOSError)
VODED_CLASS(EParserError)

EParserError::EParserError(const String& Msg, int Line)
    : EReadError(Format("Line %d: %s", Line, Msg.c_str())), FLine(Line) {}

String IntToStr(int64_t Value) {
  return std::to_string(Value);
}

// Digits is a minimum width, not a maximum: IntToHex(0x12345, 2) gives "12345". Letters are
// uppercase.
String IntToHex(uint64_t Value, int Digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*llX", Digits, static_cast<unsigned long long>(Value));
  return buf;
}

// Accepts surrounding whitespace, one sign, an optional "$" or "0x" prefix, then digits. A bare
// sign or prefix, or any inner space, fails.
bool TryStrToInt64(const String& S, int64_t& Value) {
  size_t i = 0, n = S.size();
  while (i < n && std::isspace(static_cast<unsigned char>(S[i]))) ++i;
  while (n > i && std::isspace(static_cast<unsigned char>(S[n - 1]))) --n;
  bool negative = false;
  if (i < n && (S[i] == '-' || S[i] == '+')) negative = S[i++] == '-';
  unsigned base = 10;
  if (i < n && S[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return false;
  uint64_t v = 0;
  // Decimal allows one more than INT64_MAX so that "-9223372036854775808" parses; hexadecimal
  // allows the full 64 bits.
  const uint64_t limit = base == 16 ? std::numeric_limits<uint64_t>::max()
                                    : uint64_t{std::numeric_limits<int64_t>::max()} + 1;
  for (; i < n; ++i) {
    int c = std::tolower(static_cast<unsigned char>(S[i]));
    unsigned d;
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    else
      return false;
    // Rejects the digit when v * base + d would exceed limit, tested without overflowing v.
    if (v > (limit - d) / base) return false;
    v = v * base + d;
  }
  if (base == 10 && !negative && v > uint64_t{std::numeric_limits<int64_t>::max()}) return false;
  // Hexadecimal is a bit pattern: $FFFFFFFF reads as -1 in 32 bits, as in the classic framework.
  Value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

bool TryStrToInt(const String& S, int& Value) {
  int64_t v;
  if (!TryStrToInt64(S, v)) return false;
  // TryStrToInt64 has already succeeded, so a $ or x can only be the prefix.
  bool hex =
      S.find('$') != String::npos || S.find('x') != String::npos || S.find('X') != String::npos;
  // Hex from 0 to $FFFFFFFF is a 32-bit pattern, so $80000000 gives INT_MIN. Decimal 2147483648
  // and $100000000 fall through and fail the range check.
  if (hex && v >= 0 && v <= 0xFFFFFFFFll) {
    Value = static_cast<int>(static_cast<uint32_t>(v));
    return true;
  }
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  Value = static_cast<int>(v);
  return true;
}

int StrToInt(const String& S) {
  int v;
  if (!TryStrToInt(S, v)) throw EConvertError("'" + S + "' is not a valid integer value");
  return v;
}

String UpperCase(const String& S) {
  String r = S;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

String LowerCase(const String& S) {
  String r = S;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

int CompareText(const String& A, const String& B) {
  size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
    // Folding to upper rather than lower decides the order against punctuation lying between the
    // cases: "a" sorts before "_" because 'A' is below '_'.
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
    if (a != b) return a < b ? -1 : 1;
  }
  // When one string is a prefix of the other, the shorter sorts first, so "abc" is below "ABCD".
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

int CompareStr(const String& A, const String& B) {
  int c = A.compare(B);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameText(const String& A, const String& B) {
  return CompareText(A, B) == 0;
}

String Trim(const String& S) {
  size_t b = 0, e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ') --e;
  return S.substr(b, e - b);
}

String Format(const char* Fmt, ...) {
  va_list args;
  va_start(args, Fmt);
  va_list copy;
  // The first vsnprintf pass consumes its va_list, so it measures with a copy and the second pass
  // formats from the original.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, Fmt, copy);
  va_end(copy);
  String r;
  // A zero or negative length, meaning an empty result or an encoding error, leaves the string
  // empty.
  if (n > 0) {
    r.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(r.data(), r.size(), Fmt, args);
    r.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return r;
}

WideString AnsiToWide(const String& S) {
  WideString w(S.size(), L'\0');
  // Widening through unsigned char maps byte 0xE9 to U+00E9 rather than to a negative value.
  for (size_t i = 0; i < S.size(); ++i) w[i] = static_cast<unsigned char>(S[i]);
  return w;
}

String WideToAnsi(const WideString& S) {
  String r(S.size(), '\0');
  for (size_t i = 0; i < S.size(); ++i)
    r[i] = static_cast<unsigned>(S[i]) < 256 ? static_cast<char>(S[i]) : '?';
  return r;
}
