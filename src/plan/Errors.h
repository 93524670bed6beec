// Failures that carry a message to the reader's standard error box.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace krvvu {

// what() returns the UTF-8 copy made once in the constructor, so its pointer lives as long as the
// error.
class KrvvuError : public std::exception {
public:
    // text_ is declared before utf8_, so it is filled first and the conversion reads the moved-in
    // text.
    explicit KrvvuError(QString text) : text_(std::move(text)), utf8_(text_.toStdString()) {}
    const QString& Text() const { return text_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString text_;
    std::string utf8_;
};

class EReadOnlyError : public KrvvuError {
public:
    using KrvvuError::KrvvuError;
};

class EReadRecord0Error : public KrvvuError {
public:
    using KrvvuError::KrvvuError;
};

class EPlanIndexError : public KrvvuError {
public:
    using KrvvuError::KrvvuError;
};

}  // namespace krvvu
