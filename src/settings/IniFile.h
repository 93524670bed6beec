// Reading and writing INI profile files with the semantics of the Windows
// profile functions as the settings code of the original product used them
// (QSettings is no use here: it rewrites key names and reorders the file).
//
// Nothing is cached between groups: an IniReader reads the whole file once
// when it is made and closes it at once; an IniWriter collects a group of
// writes and applies them in one read-modify-write, so a second running
// instance or a hand edit between two groups is respected.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "plan/Errors.h"
#include "settings/IniText.h"

namespace krvvu {

// A write that could not be done; the text names the file.
class EIniWriteError : public KrvvuError {
public:
    using KrvvuError::KrvvuError;
};

// Integer text as Delphi's StrToInt reads it: leading spaces, an optional
// sign, then decimal digits or hexadecimal digits after "$", "x", "X", "0x"
// or "0X". Decimal values must fit 32 signed bits; hexadecimal ones 32 bits
// (values above $7FFFFFFF wrap to negative). Nothing after the digits.
std::optional<qint32> ParseDelphiInteger(QStringView text);

// The longest string a read returns (the profile functions' 1024-byte buffer).
inline constexpr int kMaxIniString = 1023;

class IniReader {
public:
    // A missing or unreadable file reads as an empty one: every key gives its default.
    explicit IniReader(QString path);

    const QString& Path() const { return path_; }
    bool HasKey(const QString& section, const QString& key) const;

    // The value as stored, without surrounding blanks and without one pair of
    // matching quotes around it, cut at a NUL byte and at kMaxIniString
    // characters; `def` when the key is absent.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A value longer than two characters starting with "0x" or "0X" is
    // hexadecimal; a value that is not a valid integer gives `def`.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 def) const;
    // Read as an integer; non-zero is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // Read as an integer; only the low 8 bits are kept (258 reads as 2).
    quint8 ReadByte(const QString& section, const QString& key, quint8 def) const;

private:
    QString path_;
    IniText text_;
};

class IniWriter {
public:
    explicit IniWriter(QString path);

    const QString& Path() const { return path_; }

    // Bytes are Latin-1; a character outside it is written as "?".
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, qint32 value);  // decimal
    void WriteBool(const QString& section, const QString& key, bool value);       // "1" or "0"

    // Reads the file as it is now, applies the writes and replaces the file
    // through a temporary file in the same folder, so that a crash leaves
    // either the old file or the new one. Throws EIniWriteError on failure
    // (also when the file exists but cannot be read, rather than lose it).
    void Commit();

private:
    struct Pending {
        QString section;
        QString key;
        QByteArray value;
    };
    QString path_;
    std::vector<Pending> pending_;
};

// Reads the file's bytes, or nothing when it is missing or unreadable.
std::optional<QByteArray> ReadIniBytes(const QString& path);

}  // namespace krvvu
