/*
 * Parses INI bytes into a record of every line and an index of each section's first key
 * occurrences, then answers lookups and edits from that index and rebuilds the text on output. The
 * constructor runs Parse once. Value and SetValue both resolve names through sectionAt_ and the
 * section's keys map. An edit to an existing key is kept in newValue_ under its line number, and a
 * new key goes into the section's added list, so text_ itself is never modified. ToBytes copies
 * the lines in order, swapping in new values, inserting added keys after each section's last
 * non-blank line and appending sections that were absent.
 */
#include "settings/IniText.h"

#include <utility>

namespace krvvu {

namespace {

// Blanks the profile functions strip around names and values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Narrows the half-open range [begin, end) in place; a range of only blanks ends with begin ==
// end.
void Trim(const QByteArray& text, qsizetype& begin, qsizetype& end) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
}

// Names compare ignoring case; bytes are Latin-1.
QString Fold(const char* data, qsizetype size) {
    // Latin-1 maps every byte to one character, so any byte sequence can be folded; "KEY" and
    // "key" then hash alike.
    return QString::fromLatin1(data, size).toCaseFolded();
}
QString Fold(const QString& name) {
    return name.toCaseFolded();
}

// Each CR and LF becomes one space, so "a\r\nb" becomes "a  b" and the length is unchanged.
QByteArray OneLine(QByteArray value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

}  // namespace

IniText::IniText(QByteArray bytes) : text_(std::move(bytes)) {
    Parse();
}

void IniText::Parse() {
    const qsizetype n = text_.size();
    const char* t = text_.constData();
    bool eolSeen = false;
    int current = -1;  // section receiving keys; -1 before the first section and in repeated sections
    qsizetype pos = 0;
    while (pos < n) {
        // A line ends at CR LF, LF or a lone CR.
        qsizetype end = pos;
        while (end < n && t[end] != '\n' && t[end] != '\r') ++end;
        qsizetype next = end;
        // CR LF consumes two bytes and a lone CR or LF one; on a last line without a break, next
        // stays equal to end.
        if (next < n) next += (t[next] == '\r' && next + 1 < n && t[next + 1] == '\n') ? 2 : 1;
        if (!eolSeen && next > end) {
            eolSeen = true;
            // Only the first break decides: CR LF or a lone CR gives "\r\n", LF gives "\n", and a
            // text with no break keeps the default "\n".
            eol_ = (next - end == 2 || t[end] == '\r') ? QByteArray("\r\n") : QByteArray("\n");
        }
        const int index = int(lines_.size());
        // Every line is recorded, blank ones included, so that ToBytes can reproduce the text byte
        // for byte.
        lines_.push_back({pos, end, next});
        pos = next;

        qsizetype b = lines_.back().begin, e = end;
        Trim(text_, b, e);
        if (b == e) continue;  // blank line

        if (t[b] == '[') {
            qsizetype close = b + 1;
            while (close < e && t[close] != ']') ++close;
            // A "[" without a closing "]" falls through and is handled like any other line.
            if (close < e) {
                qsizetype nb = b + 1, ne = close;
                Trim(text_, nb, ne);
                const QString folded = Fold(t + nb, ne - nb);
                if (sectionAt_.contains(folded)) {
                    current = -1;  // a repeated section is never looked into
                } else {
                    current = int(sections_.size());
                    sectionAt_.insert(folded, current);
                    Section s;
                    // Starting lastLine at the header means keys added to an empty section go
                    // directly after its header.
                    s.lastLine = index;
                    sections_.push_back(std::move(s));
                }
                continue;
            }
        }
        // Comments and lines without "=" also move lastLine, so added keys land after them; blank
        // lines were skipped earlier and do not.
        if (current >= 0) sections_[current].lastLine = index;
        if (t[b] == ';') continue;  // comment

        qsizetype eq = b;
        while (eq < e && t[eq] != '=') ++eq;
        // Keys inside a repeated section, or before the first section, are never indexed and so
        // can never be found.
        if (eq == e || current < 0) continue;
        qsizetype kb = b, ke = eq;
        Trim(text_, kb, ke);
        // A line such as "=value", with an empty name, is ignored.
        if (kb == ke) continue;
        // The first of duplicate keys wins, as with the Windows functions.
        QHash<QString, int>& keys = sections_[current].keys;
        const QString folded = Fold(t + kb, ke - kb);
        if (!keys.contains(folded)) keys.insert(folded, index);
    }
}

const IniText::Section* IniText::FindSection(const QString& folded) const {
    const auto it = sectionAt_.constFind(folded);
    return it == sectionAt_.cend() ? nullptr : &sections_[*it];
}

std::optional<QByteArray> IniText::Value(const QString& section, const QString& key) const {
    const Section* s = FindSection(Fold(section));
    if (!s) return std::nullopt;
    const QString k = Fold(key);
    if (const auto it = s->keys.constFind(k); it != s->keys.cend()) {
        // A value set by SetValue shadows the text of the line.
        if (const auto nv = newValue_.constFind(*it); nv != newValue_.cend()) return *nv;
        const Line& line = lines_[*it];
        qsizetype eq = line.begin;
        while (text_[eq] != '=') ++eq;
        qsizetype vb = eq + 1, ve = line.end;
        Trim(text_, vb, ve);
        return text_.mid(vb, ve - vb);
    }
    if (const auto it = s->addedAt.constFind(k); it != s->addedAt.cend()) return s->added[*it].value;
    return std::nullopt;
}

void IniText::SetValue(const QString& section, const QString& key, const QByteArray& value) {
    const QString folded = Fold(section);
    auto at = sectionAt_.constFind(folded);
    // A section not yet known is registered with lastLine -1, so ToBytes appends it at the end
    // under the caller's spelling.
    if (at == sectionAt_.cend()) {
        Section s;
        s.name = section.toLatin1();
        at = sectionAt_.insert(folded, int(sections_.size()));
        sections_.push_back(std::move(s));
    }
    Section& s = sections_[*at];
    const QString k = Fold(key);
    if (const auto it = s.keys.constFind(k); it != s.keys.cend()) {
        // Setting the same key again overwrites the earlier pending value for that line.
        newValue_.insert(*it, OneLine(value));
    } else if (const auto a = s.addedAt.constFind(k); a != s.addedAt.cend()) {
        s.added[*a].value = OneLine(value);
    } else {
        s.addedAt.insert(k, int(s.added.size()));
        s.added.push_back({key.toLatin1(), OneLine(value)});
    }
}

QByteArray IniText::RewrittenLine(int line, const QByteArray& value) const {
    // Everything up to the old value stays: indentation, the key's own
    // spelling and the blanks around "=" (the latter only when there was a
    // value, so that "Key=" does not pick up stray trailing blanks).
    const Line& l = lines_[line];
    qsizetype eq = l.begin;
    while (text_[eq] != '=') ++eq;
    qsizetype vb = eq + 1, ve = l.end;
    Trim(text_, vb, ve);
    // For example, "  Width = 640" set to "800" keeps everything up to "640" and gives "  Width =
    // 800", while "Width=   " keeps "Width=" and gives "Width=800".
    const qsizetype keep = (vb < ve) ? vb : eq + 1;
    return text_.mid(l.begin, keep - l.begin) + value;
}

QByteArray IniText::ToBytes() const {
    // Keys added to sections present in the text, by the line they follow.
    QHash<int, const Section*> after;
    qsizetype extra = 0;
    for (const Section& s : sections_) {
        if (s.lastLine >= 0 && !s.added.empty()) after.insert(s.lastLine, &s);
        // The extra size is used only for reserve: 3 per added key covers "=" and a two-byte
        // break, and 4 per section covers the brackets and a break.
        for (const Added& a : s.added) extra += a.key.size() + a.value.size() + 3;
        extra += s.name.size() + 4;
    }
    for (const QByteArray& v : newValue_) extra += v.size();

    QByteArray out;
    out.reserve(text_.size() + extra);
    const auto addKeys = [&](const Section& s) {
        for (const Added& a : s.added) out += a.key + '=' + a.value + eol_;
    };
    for (int i = 0; i < int(lines_.size()); ++i) {
        const Line& l = lines_[i];
        if (const auto nv = newValue_.constFind(i); nv != newValue_.cend())
            out += RewrittenLine(i, *nv);
        else
            out.append(text_.constData() + l.begin, l.end - l.begin);
        // The original line break is copied after rewritten lines too, so line ends are preserved.
        out.append(text_.constData() + l.end, l.next - l.end);
        if (const auto s = after.constFind(i); s != after.cend()) {
            // Without this, the first added key would be joined onto a final line that has no
            // break.
            if (l.next == l.end) out += eol_;  // the last line had no line break
            addKeys(**s);
        }
    }
    for (const Section& s : sections_) {
        // Only sections that SetValue appended, and that have keys, are written here.
        if (s.lastLine >= 0 || s.added.empty()) continue;
        // Makes sure the new header starts on its own line when the text does not end with a
        // break.
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r')) out += eol_;
        out += '[' + s.name + ']' + eol_;
        addKeys(s);
    }
    return out;
}

}  // namespace krvvu
