// Parser of form descriptions.
#include <cctype>
#include <cstdlib>

#include "FormText.h"

namespace {

// Kinds of token Next() produces; Symbol covers any other single character, held in sym_.
enum class Tok { End, Ident, Integer, Float, String, Symbol };

class Parser {
 public:
  // The parser keeps a reference to text, so the text must outlive it; the constructor already
  // reads the first token.
  explicit Parser(const String& text) : s_(text) { Next(); }

  TFormObject ParseObject() {
    // Shares one depth counter with ParseValue.
    DepthGuard guard(this);
    TFormObject obj;
    obj.Line = line_;
    String kw = LowerCase(ident_);
    // "inline" is accepted like "object"; only "inherited" marks the object as existing already.
    // Keywords match case-insensitively.
    if (tok_ != Tok::Ident || (kw != "object" && kw != "inherited" && kw != "inline"))
      Fail("'object' expected");
    obj.Inherited = kw == "inherited";
    Next();
    // Either "Name: Class" or just "Class", in which case Name stays empty.
    String first = ExpectIdent("component name or class name");
    if (IsSymbol(':')) {
      Next();
      obj.Name = first;
      obj.ClassName = ExpectIdent("class name");
    } else {
      obj.ClassName = first;
    }
    // The body is any mix of nested objects and properties, kept in source order, up to "end".
    while (true) {
      if (tok_ == Tok::End) Fail("'end' expected");
      if (tok_ == Tok::Ident) {
        String lower = LowerCase(ident_);
        if (lower == "end") {
          Next();
          return obj;
        }
        if (lower == "object" || lower == "inherited" || lower == "inline") {
          obj.Children.push_back(ParseObject());
          continue;
        }
        obj.Properties.push_back(ParseProperty());
        continue;
      }
      Fail("property name, 'object' or 'end' expected");
    }
  }

  void ExpectEnd() {
    // Called after the root object so that any token following its "end" is rejected.
    if (tok_ != Tok::End) Fail("text after the final 'end'");
  }

 private:
  // Nesting is bounded so that hostile text cannot exhaust the stack.
  struct DepthGuard {
    explicit DepthGuard(Parser* p) : p_(p) {
      // The limit counts objects and values together: each nested object, list item or collection
      // property value takes a level, and level 201 raises EParserError.
      if (++p_->depth_ > 200) p_->Fail("nesting too deep");
    }
    ~DepthGuard() { --p_->depth_; }
    Parser* p_;
  };

  // Errors carry the line of the current token, not the line the scanner has reached.
  [[noreturn]] void Fail(const String& msg) { throw EParserError(msg, tokLine_); }

  TFormProperty ParseProperty() {
    TFormProperty p;
    p.Line = tokLine_;
    // Dotted names are joined into one string, e.g. Font . Style gives "Font.Style"; whitespace
    // between the parts is allowed.
    p.Name = ExpectIdent("property name");
    while (IsSymbol('.')) {
      Next();
      p.Name += '.';
      p.Name += ExpectIdent("property name");
    }
    if (!IsSymbol('=')) Fail("'=' expected");
    Next();
    p.Value = ParseValue();
    return p;
  }

  TFormValue ParseValue() {
    DepthGuard guard(this);
    TFormValue v;
    v.Line = tokLine_;
    switch (tok_) {
      case Tok::Integer:
        v.Type = vaInteger;
        v.Int = int_;
        Next();
        return v;
      case Tok::Float:
        v.Type = vaExtended;
        v.Float = float_;
        Next();
        return v;
      case Tok::String: {
        v.Type = vaString;
        v.Str = str_;
        v.WStr = wstr_;
        bool wide = wide_;
        Next();
        while (IsSymbol('+')) {  // a long string continues on the next line
          Next();
          if (tok_ != Tok::String) Fail("string expected after '+'");
          v.Str += str_;
          v.WStr += wstr_;
          wide = wide || wide_;
          Next();
        }
        // The result becomes vaWString if any joined part held a character code above 255.
        if (wide) v.Type = vaWString;
        return v;
      }
      case Tok::Ident: {
        String lower = LowerCase(ident_);
        // true, false and nil are recognised case-insensitively, and Str keeps the text as written
        // for every kind.
        v.Type = lower == "true"    ? vaTrue
                 : lower == "false" ? vaFalse
                 : lower == "nil"   ? vaNil
                                    : vaIdent;
        v.Str = ident_;
        Next();
        while (v.Type == vaIdent && IsSymbol('.')) {  // Form.Component references
          Next();
          v.Str += '.';
          v.Str += ExpectIdent("identifier");
        }
        return v;
      }
      case Tok::Symbol:
        break;
      case Tok::End:
        Fail("value expected");
    }
    // A '-' reaches here only when no digit or '$' follows, since Next() folds such signs into
    // numbers; a leading '+' is never accepted.
    if (IsSymbol('-') || IsSymbol('+')) Fail("number expected");
    if (IsSymbol('[')) {
      v.Type = vaSet;
      Next();
      // "[]" is an empty set; members are identifiers separated by commas, and a trailing comma
      // fails.
      if (!IsSymbol(']')) {
        while (true) {
          v.SetItems.push_back(ExpectIdent("set member"));
          if (IsSymbol(']')) break;
          if (!IsSymbol(',')) Fail("',' or ']' expected");
          Next();
        }
      }
      Next();
      return v;
    }
    if (IsSymbol('(')) {
      v.Type = vaList;
      Next();
      // List items are values without separators, e.g. (1 'a' x) gives three items.
      while (!IsSymbol(')')) {
        if (tok_ == Tok::End) Fail("')' expected");
        v.List.push_back(ParseValue());
      }
      Next();
      return v;
    }
    // Collections read as < item Prop = value ... end item ... end >, each item becoming its own
    // property list.
    if (IsSymbol('<')) {
      v.Type = vaCollection;
      Next();
      while (!IsSymbol('>')) {
        if (tok_ != Tok::Ident || LowerCase(ident_) != "item") Fail("'item' or '>' expected");
        Next();
        std::vector<TFormProperty> item;
        while (!(tok_ == Tok::Ident && LowerCase(ident_) == "end")) {
          if (tok_ != Tok::Ident) Fail("property name or 'end' expected");
          item.push_back(ParseProperty());
        }
        Next();
        v.Items.push_back(std::move(item));
      }
      Next();
      return v;
    }
    if (IsSymbol('{')) {
      v.Type = vaBinary;
      // ReadBinary scans raw characters after '{' itself, so "//" comments are not skipped inside
      // the data; Next() then reads the token after '}'.
      ReadBinary(v.Bytes);
      Next();
      return v;
    }
    Fail("value expected");
  }

  String ExpectIdent(const char* what) {
    if (tok_ != Tok::Ident) Fail(String(what) + " expected");
    String r = ident_;
    Next();
    return r;
  }

  bool IsSymbol(char c) const { return tok_ == Tok::Symbol && sym_ == c; }

  // Hex digits in pairs up to '}', whitespace and line breaks allowed between pairs.
  void ReadBinary(std::vector<uint8_t>& out) {
    // high holds the first digit of a pair until its partner arrives: "0A ff" yields bytes 0x0A
    // and 0xFF, and "0 A" also yields 0x0A because whitespace is skipped anywhere.
    int high = -1;
    while (true) {
      if (pos_ >= s_.size()) {
        // tokLine_ is moved to the scanner's line so the error points into the data rather than at
        // '{'.
        tokLine_ = line_;
        Fail("'}' expected");
      }
      char c = s_[pos_++];
      if (c == '}') break;
      if (c == '\n') {
        ++line_;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) continue;
      int d = HexDigit(c);
      if (d < 0) {
        tokLine_ = line_;
        Fail("hexadecimal digit expected in binary data");
      }
      if (high < 0) {
        high = d;
      } else {
        out.push_back(static_cast<uint8_t>(high << 4 | d));
        high = -1;
      }
    }
    if (high >= 0) {
      tokLine_ = line_;
      Fail("odd number of hexadecimal digits in binary data");
    }
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Line breaks are counted here; a "//" comment runs up to the newline, which the next pass
  // counts.
  void SkipSpace() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  static bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool IdentChar(char c) {
    return IdentStart(c) || std::isdigit(static_cast<unsigned char>(c));
  }

  void Next() {
    SkipSpace();
    // A token's line is the line of its first character.
    tokLine_ = line_;
    if (pos_ >= s_.size()) {
      tok_ = Tok::End;
      return;
    }
    char c = s_[pos_];
    if (IdentStart(c)) {
      size_t b = pos_;
      while (pos_ < s_.size() && IdentChar(s_[pos_])) ++pos_;
      ident_ = s_.substr(b, pos_ - b);
      tok_ = Tok::Ident;
      return;
    }
    bool negative = false;
    // A '-' directly before a digit or '$' becomes part of the number; anywhere else it is a
    // symbol.
    if (c == '-' && pos_ + 1 < s_.size() &&
        (std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])) || s_[pos_ + 1] == '$')) {
      negative = true;
      c = s_[++pos_];
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
      ReadNumber(negative);
      return;
    }
    if (c == '\'' || c == '#') {
      ReadString();
      return;
    }
    tok_ = Tok::Symbol;
    sym_ = c;
    ++pos_;
  }

  void ReadNumber(bool negative) {
    size_t b = pos_;
    // '$' starts a hexadecimal number whose text, '$' included, is handed to TryStrToInt64.
    if (s_[pos_] == '$') {
      ++pos_;
      while (pos_ < s_.size() && HexDigit(s_[pos_]) >= 0) ++pos_;
    } else {
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      // A float needs a digit after the '.', and exponent letters and their signs are taken only
      // after that fraction, so "1.5e-3" is a float while "1e5" fails as an invalid number.
      if (pos_ + 1 < s_.size() && s_[pos_] == '.' &&
          std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]))) {
        ++pos_;
        while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) ||
                                    s_[pos_] == 'e' || s_[pos_] == 'E' ||
                                    ((s_[pos_] == '-' || s_[pos_] == '+') &&
                                     (s_[pos_ - 1] == 'e' || s_[pos_ - 1] == 'E'))))
          ++pos_;
        String text = s_.substr(b, pos_ - b);
        // The sign is applied after conversion; the converted text never contains the leading '-'.
        float_ = std::strtod(text.c_str(), nullptr) * (negative ? -1 : 1);
        tok_ = Tok::Float;
        return;
      }
    }
    String text = s_.substr(b, pos_ - b);
    // A number running straight into a letter, digit or '_' is rejected, e.g. "12px".
    if (pos_ < s_.size() && IdentChar(s_[pos_])) Fail("invalid number");
    int64_t v;
    if (!TryStrToInt64(text, v)) Fail("invalid number '" + text + "'");
    // The sign is applied to the magnitude after parsing.
    int_ = negative ? -v : v;
    tok_ = Tok::Integer;
  }

  // 'quoted' runs ('' is a quote) and #nnn character codes, adjacent, form one string.
  void ReadString() {
    str_.clear();
    wstr_.clear();
    wide_ = false;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      // A doubled quote inside a run adds one quote and continues, so 'It''s' reads as It's.
      if (c == '\'') {
        ++pos_;
        while (true) {
          // Strings may not span lines; a line break or the end of text before the closing quote
          // fails.
          if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r')
            Fail("unterminated string");
          char d = s_[pos_++];
          if (d == '\'') {
            if (pos_ < s_.size() && s_[pos_] == '\'') {
              ++pos_;
            } else {
              break;
            }
          }
          str_ += d;
          wstr_ += static_cast<wchar_t>(static_cast<unsigned char>(d));
        }
      } else if (c == '#') {
        ++pos_;
        size_t b = pos_;
        // Codes run to the last hex digit after an optional '$'; TryStrToInt64 decides whether
        // that text is valid, and only 0..65535 is accepted.
        if (pos_ < s_.size() && s_[pos_] == '$') ++pos_;
        while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        int64_t code;
        if (!TryStrToInt64(s_.substr(b, pos_ - b), code) || code < 0 || code > 0xFFFF)
          Fail("invalid character code");
        if (code > 255) wide_ = true;
        // Codes above 255 become '?' in the 8-bit form while the wide form keeps them, and the
        // token is marked wide.
        str_ += code > 255 ? '?' : static_cast<char>(code);
        wstr_ += static_cast<wchar_t>(code);
      } else {
        // Any other character, whitespace included, ends the string, so 'a'#13#10'b' is one token
        // but 'a' 'b' are two.
        break;
      }
    }
    tok_ = Tok::String;
  }

  // Reference to the text being parsed, not a copy.
  const String& s_;
  size_t pos_ = 0;
  int line_ = 1;
  // Line of the current token, used by Fail; line_ is where scanning has reached.
  int tokLine_ = 1;
  Tok tok_ = Tok::End;
  String ident_;
  int64_t int_ = 0;
  double float_ = 0;
  String str_;
  WideString wstr_;
  bool wide_ = false;
  char sym_ = 0;
  int depth_ = 0;
};

}  // namespace

TFormObject ParseFormText(const String& Text) {
  Parser p(Text);
  TFormObject root = p.ParseObject();
  // The root object must make up the whole text.
  p.ExpectEnd();
  return root;
}
