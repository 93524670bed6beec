// Runs the built program as a separate process, as a person or a script
// would, and keeps what it said.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace krvvu::test {

struct Outcome {
    int code = -1;  // -1: did not finish within a minute; -2: crashed
    QByteArray out, err;
};

inline Outcome RunKrvvu(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KRVVU_BIN), args);
    Outcome r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace krvvu::test
