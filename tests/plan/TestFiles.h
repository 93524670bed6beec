// Helpers for tests that make files: a temporary folder per test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace krvvu::test {

class TempFolder {
public:
    TempFolder();
    QString Path(const QString& name) const;
    QString Root() const { return dir_.path(); }
    bool Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;
    bool Exists(const QString& name) const;

private:
    QTemporaryDir dir_;
};

}  // namespace krvvu::test
