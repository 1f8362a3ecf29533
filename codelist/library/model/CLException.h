#pragma once
// The code-list library's exception family. Each carries an error number and a finished
// message (code page 936) composed from the library's texts when it is built; the catcher
// shows it with ReportError or drops it. Thrown by value, caught as the concrete class.

#include <string>

class CCLException {
 public:
  CCLException() = default;
  CCLException(int id, std::string text) : id_(id), text_(std::move(text)) {}
  CCLException(const CCLException&) = default;
  CCLException& operator=(const CCLException&) = default;
  virtual ~CCLException() = default;

  virtual std::string GetIDText() const;
  virtual const int& GetID() const { return id_; }
  virtual const std::string& GetText() const { return text_; }
  // A message box (error icon, OK) with caption 61278; returns the answer. An exception
  // without a text (the user was asked already and said No) shows nothing and answers OK.
  virtual int ReportError() const;
  virtual void SetText(const std::string& text) { text_ = text; }

 protected:
  int id_ = -1;
  std::string text_;
};

// Errors on code lists, layers, codes and attributes: kind 1 code list, 2 layer, 3 code,
// 4 attribute, 5 info; error ids 100 to 320. reason: why the file system refused (a full
// disk, a file another program holds), shown on a line of its own after the library's text,
// in the program's language.
class CCLObjectException : public CCLException {
 public:
  CCLObjectException() = default;
  CCLObjectException(unsigned objectKind, unsigned errorId, const std::string& name, const std::string& reason = {});
  const std::string& GetReason() const { return reason_; }

 private:
  std::string reason_;
};

// A failed conversion of source into target; file: the error file that lists what was
// wrong, reason: why the output could not be made, as the file system said it (shown on a
// line of its own in the program's language).
class CCLConverterException : public CCLException {
 public:
  CCLConverterException() = default;
  CCLConverterException(unsigned errorId, const std::string& source, const std::string& target,
                        const std::string& file, const std::string& reason = {});
  const std::string& GetReason() const { return reason_; }

 private:
  std::string reason_;
};

// Errors of the template file KDR.tpl: kind 1 version, 2 and 3 header, 4 default attribute
// names, 5 template id, 6 missing file. The id stays -1.
class CCLTemplateException : public CCLException {
 public:
  CCLTemplateException(int kind, const std::string& a, const std::string& b, const std::string& c,
                       const std::string& d);
};

// A failure of the code-list database manager; reason: the file system's, where it had one
// (platform/fs's refusal, the system's error text), in English.
class CCLDBException : public CCLException {
 public:
  CCLDBException() = default;
  CCLDBException(int id, const std::string& text, std::string extra1, std::string extra2, std::string reason = {})
      : CCLException(id, text), extra1_(std::move(extra1)), extra2_(std::move(extra2)), reason_(std::move(reason)) {}
  virtual const std::string& GetExtra1() const { return extra1_; }
  virtual const std::string& GetExtra2() const { return extra2_; }
  const std::string& GetReason() const { return reason_; }

 private:
  std::string extra1_;
  std::string extra2_;
  std::string reason_;
};
