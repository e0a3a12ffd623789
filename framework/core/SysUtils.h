// SysUtils: string types, the exception hierarchy and text conversions.
// Platform-neutral.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "System.h"

// The program is 8-bit ANSI; WideString holds UTF-16 text where a control needs it.
using String = std::string;
using WideString = std::wstring;

// Base of every framework exception. Message() is what Application shows.
class Exception : public TObject, public std::exception {
  VODED_DECLARE_CLASS(Exception, TObject)
 public:
  explicit Exception(String Msg) : FMessage(std::move(Msg)) {}
  const String& Message() const { return FMessage; }
  void SetMessage(const String& Value) { FMessage = Value; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  String FMessage;
};

// Declares an exception class that only adds a name.
#define VODED_EXCEPTION(Name, Parent) \
  class Name : public Parent {        \
    VODED_DECLARE_CLASS(Name, Parent) \
   public:                            \
    using Parent::Parent;             \
  };

VODED_EXCEPTION(EAbort, Exception)
VODED_EXCEPTION(EConvertError, Exception)
VODED_EXCEPTION(EOutOfMemory, Exception)
VODED_EXCEPTION(EInvalidOperation, Exception)
VODED_EXCEPTION(EInvalidCast, Exception)
VODED_EXCEPTION(EListError, Exception)
VODED_EXCEPTION(EStringListError, Exception)
VODED_EXCEPTION(EComponentError, Exception)
VODED_EXCEPTION(EPropertyError, Exception)
VODED_EXCEPTION(EStreamError, Exception)
VODED_EXCEPTION(EFileStreamError, EStreamError)
VODED_EXCEPTION(EFCreateError, EFileStreamError)
VODED_EXCEPTION(EFOpenError, EFileStreamError)
VODED_EXCEPTION(EFilerError, EStreamError)
VODED_EXCEPTION(EReadError, EFilerError)
VODED_EXCEPTION(EWriteError, EFilerError)
VODED_EXCEPTION(EClassNotFound, EFilerError)
VODED_EXCEPTION(EOSError, Exception)

// A form description error; Line() is the 1-based line of the offending text.
class EParserError : public EReadError {
  VODED_DECLARE_CLASS(EParserError, EReadError)
 public:
  EParserError(const String& Msg, int Line);
  int Line() const { return FLine; }

 private:
  int FLine;
};

String IntToStr(int64_t Value);
String IntToHex(uint64_t Value, int Digits);
// Decimal, or hexadecimal with a "$" or "0x" prefix; raises EConvertError on anything else.
int StrToInt(const String& S);
bool TryStrToInt(const String& S, int& Value);
bool TryStrToInt64(const String& S, int64_t& Value);
String UpperCase(const String& S);
String LowerCase(const String& S);
bool SameText(const String& A, const String& B);
int CompareText(const String& A, const String& B);
int CompareStr(const String& A, const String& B);
String Trim(const String& S);
String Format(const char* Fmt, ...);
// Latin-1 widening and narrowing for platform-neutral code; Win32 code converts by code page.
WideString AnsiToWide(const String& S);
String WideToAnsi(const WideString& S);
