// The text of one INI file held in memory, looked up and edited the way the
// Windows profile functions do it, while every byte the edits do not touch
// stays exactly as it was (comments, blank lines, spacing, line ends, other
// sections, even garbage lines).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace krvvu {

class IniText {
public:
    IniText() = default;
    // Parses in one pass over the bytes; any bytes at all are accepted.
    explicit IniText(QByteArray bytes);

    // The value of the key with its surrounding blanks removed, or nothing
    // when the key (or its section) is absent. Names are trimmed and compared
    // ignoring case; only the first section of a name and the first key of a
    // name within it count. Values set by SetValue are seen at once.
    std::optional<QByteArray> Value(const QString& section, const QString& key) const;

    // Sets the key to the value. An existing key keeps its own spelling and
    // place; a new key goes after the last non-blank line of its section; a
    // new section goes at the end. Line breaks inside the value would turn it
    // into several lines, so they are written as blanks.
    void SetValue(const QString& section, const QString& key, const QByteArray& value);

    // The whole text with the edits applied.
    QByteArray ToBytes() const;

private:
    struct Line {
        qsizetype begin;  // first byte of the line
        qsizetype end;    // first byte of its line break (or the end of the text)
        qsizetype next;   // first byte of the following line
    };
    struct Added {
        QByteArray key;
        QByteArray value;
    };
    struct Section {
        QByteArray name;              // spelling used when the section is appended
        int lastLine = -1;            // last non-blank line in the text; -1 for an appended section
        QHash<QString, int> keys;     // folded key name -> line of its first occurrence
        std::vector<Added> added;     // keys new to this section, in the order set
        QHash<QString, int> addedAt;  // folded key name -> index into added
    };

    void Parse();
    const Section* FindSection(const QString& folded) const;
    QByteArray RewrittenLine(int line, const QByteArray& value) const;

    QByteArray text_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;    // first section of every name, then appended ones
    QHash<QString, int> sectionAt_;    // folded section name -> index into sections_
    QHash<int, QByteArray> newValue_;  // line of an existing key -> its new value
    QByteArray eol_ = "\n";            // line break used for added lines
};

}  // namespace krvvu
