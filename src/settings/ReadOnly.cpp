/*
 * Checks and sets the owner-write bit through std::filesystem, with each Qt path first converted
 * by QFile::encodeName.
 */
#include "settings/ReadOnly.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace krvvu {

namespace {

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

bool IsReadOnly(const QString& path) {
    std::error_code ec;
    const auto st = std::filesystem::status(FsPath(path), ec);
    // An error or a missing file counts as not read-only, so ClearReadOnly then returns true
    // without changing anything.
    if (ec || !std::filesystem::exists(st)) return false;
    return (st.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

bool ClearReadOnly(const QString& path, Prompter& prompter) {
    if (!IsReadOnly(path)) return true;
    std::error_code ec;
    // perm_options::add sets owner_write alone and leaves the other bits as they are.
    std::filesystem::permissions(FsPath(path), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 ec);
    if (!ec) return true;
    prompter.Show(QStringLiteral("Error Copying File: ") + QString::fromLocal8Bit(ec.message()));
    return false;
}

}  // namespace krvvu
