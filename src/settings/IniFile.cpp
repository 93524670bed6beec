/*
 * Reads and writes the settings file as raw bytes through IniText, turning values into Latin-1
 * strings and Delphi-style integers. IniReader loads the whole file once in its constructor and
 * answers every read from that copy, so later changes to the file are not seen. IniWriter only
 * queues values until Commit, which merges them into the file's current content and replaces the
 * file in one step.
 */
#include "settings/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <utility>

namespace krvvu {

namespace {

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

QString WriteError(const QString& path) {
    return QStringLiteral("Unable to write to ") + path;
}

}  // namespace

std::optional<qint32> ParseDelphiInteger(QStringView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    // Leading blanks are skipped but trailing ones are not, so " 12" gives 12 while "12 " fails.
    if (i < n && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    bool hex = false;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) return std::nullopt;  // no digits at all

    quint64 value = 0;
    // Hex text may fill all 32 bits and is read as their two's-complement pattern, so "$FFFFFFFF"
    // gives -1. Decimal stops at 2147483647, or at 2147483648 after a minus, so "-2147483648"
    // becomes 0u - 0x80000000, the smallest qint32.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        const int d = hex ? HexDigit(s[i]) : ((s[i] >= u'0' && s[i] <= u'9') ? s[i].unicode() - '0' : -1);
        if (d < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + quint64(d);
        // Checking after each digit keeps the 64-bit accumulator from overflowing, since any value
        // within the limit times 16 plus 15 still fits.
        if (value > limit) return std::nullopt;
    }
    quint32 bits = quint32(value);
    if (negative) bits = 0u - bits;
    return qint32(bits);
}

std::optional<QByteArray> ReadIniBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

IniReader::IniReader(QString path) : path_(std::move(path)) {
    if (auto bytes = ReadIniBytes(path_)) text_ = IniText(std::move(*bytes));
}

bool IniReader::HasKey(const QString& section, const QString& key) const {
    return text_.Value(section, key).has_value();
}

QString IniReader::ReadString(const QString& section, const QString& key, const QString& def) const {
    std::optional<QByteArray> raw = text_.Value(section, key);
    if (!raw) return def;
    QByteArray v = std::move(*raw);
    // The profile functions hand back C strings.
    if (const qsizetype nul = v.indexOf('\0'); nul >= 0) v.truncate(nul);
    // Only a matching pair of quotes is stripped: "'abc'" gives abc, while "\"abc'" stays as it
    // is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
    if (v.size() > kMaxIniString) v.truncate(kMaxIniString);
    return QString::fromLatin1(v);
}

qint32 IniReader::ReadInteger(const QString& section, const QString& key, qint32 def) const {
    QString text = ReadString(section, key, QString());
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) text = u'$' + text.mid(2);
    return ParseDelphiInteger(text).value_or(def);
}

bool IniReader::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

quint8 IniReader::ReadByte(const QString& section, const QString& key, quint8 def) const {
    // Keeps only the low eight bits, so 300 reads as 44.
    return quint8(ReadInteger(section, key, def) & 0xFF);
}

IniWriter::IniWriter(QString path) : path_(std::move(path)) {}

void IniWriter::WriteString(const QString& section, const QString& key, const QString& value) {
    pending_.push_back({section, key, value.toLatin1()});
}

void IniWriter::WriteInteger(const QString& section, const QString& key, qint32 value) {
    pending_.push_back({section, key, QByteArray::number(value)});
}

void IniWriter::WriteBool(const QString& section, const QString& key, bool value) {
    pending_.push_back({section, key, value ? QByteArrayLiteral("1") : QByteArrayLiteral("0")});
}

void IniWriter::Commit() {
    IniText text;
    if (QFileInfo::exists(path_)) {
        // An existing file that cannot be read must not be replaced by our few keys.
        std::optional<QByteArray> bytes = ReadIniBytes(path_);
        if (!bytes) throw EIniWriteError(WriteError(path_));
        text = IniText(std::move(*bytes));
    }
    // Queued writes are applied in the order they were made.
    for (const Pending& p : pending_) text.SetValue(p.section, p.key, p.value);

    const QByteArray out = text.ToBytes();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old settings in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw EIniWriteError(WriteError(path_));
    // The queue is cleared only after success, so a Commit that threw can be repeated with the
    // same values.
    pending_.clear();
}

}  // namespace krvvu
