/*
 * Works out a checksum of the unpacked help pages and compares it with the one stored in the user
 * data folder. When they differ, the help archive is unpacked again and the new sum is written
 * back.
 */
#include "session/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "plan/FigureArchive.h"
#include "settings/ReadOnly.h"

namespace krvvu {

uint16_t Crc16Xmodem(QByteArrayView data) {
    uint16_t crc = 0;
    for (const char ch : data) {
        // Each byte is xored into the top eight bits, then shifted out bit by bit, applying the
        // polynomial whenever the top bit is set.
        crc ^= uint16_t(uint8_t(ch)) << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

int64_t HelpPagesSum(const QString& helpFolder) {
    int64_t sum = 0;
    const QDir dir(helpFolder);
    // Page names are matched without regard to letter case, as the archive
    // was made on a system that ignores it.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // Sums are added without any modulus: for example, two pages with CRCs 0xFFFF and 1 give
        // 65536.
        sum += Crc16Xmodem(f.readAll());
    }
    return sum;
}

int64_t ReadStoredHelpSum(const QString& checkFile) {
    QFile f(checkFile);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = f.readLine(64).trimmed();
    bool ok = false;
    const qlonglong v = line.toLongLong(&ok);
    return ok ? v : -1;
}

bool CheckHelpPages(const QString& userDataFolder, const QString& helpFolder, Prompter& prompter) {
    const QString checkFile = QDir(userDataFolder).filePath(QStringLiteral("hlp.crc"));
    const int64_t sum = HelpPagesSum(helpFolder);
    // A sum of 0, as for a folder with no pages, always forces unpacking, even when the stored
    // value is 0.
    if (ReadStoredHelpSum(checkFile) == sum && sum != 0) return false;
    const bool unpacked = ExtractHelpArchive(userDataFolder, helpFolder);
    const int64_t after = HelpPagesSum(helpFolder);
    // Cleared before writing so that a read-only check file does not stop the update.
    ClearReadOnly(checkFile, prompter);
    // QSaveFile replaces the file only on commit, so if open or write fails the old check file
    // stays as it was.
    QSaveFile out(checkFile);
    if (out.open(QIODevice::WriteOnly)) {
        // The stored sum is the one taken after unpacking, so a successful unpack matches at the
        // next start-up.
        out.write(QByteArray::number(qlonglong(after)) + "\r\n");
        out.commit();
    }
    return unpacked;
}

}  // namespace krvvu
