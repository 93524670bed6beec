// krvvu: the plan viewer. With a subcommand it runs headless.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "app/CommandLine.h"
#include "app/PrintCommand.h"
#include "help/HelpDesk.h"
#include "viewer/ViewerApp.h"

namespace {

// Headless commands keep stderr for their own messages (scripts read it);
// the toolkit's diagnostics show only when KRVVU_DEBUG is set.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("KRVVU_DEBUG"))
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    krvvu::AddSubcommand(&krvvu::kPrintCommand);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(krvvu::ProgramUsage().toLocal8Bit().constData(), stdout);
        return krvvu::kExitSuccess;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("krvvu %s\n", KRVVU_VERSION);
        return krvvu::kExitSuccess;
    }
    const QString first = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const krvvu::Subcommand* command = krvvu::FindSubcommand(first);
    if (!command) {
        // A word that is neither a subcommand nor a file is a mistyped
        // subcommand: the window is not opened on it.
        if (krvvu::LooksLikeSubcommand(first)) {
            const QString nearest = krvvu::NearestSubcommand(first);
            QString line = QStringLiteral("krvvu: unknown subcommand ") + first;
            if (!nearest.isEmpty()) line += QStringLiteral(" (did you mean %1?)").arg(nearest);
            std::fprintf(stderr, "%s\n\n%s", line.toLocal8Bit().constData(),
                         krvvu::ProgramUsage().toLocal8Bit().constData());
            return krvvu::kExitUsage;
        }
        return krvvu::RunViewer(argc, argv, QStringLiteral(KRVVU_VERSION), krvvu::MakeHelpDesk);
    }

    // Headless runs need fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("krvvu"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KRVVU_VERSION));
    QStringList args = QCoreApplication::arguments();
    args.remove(0, 2);  // the program and the subcommand's name
    return krvvu::RunSubcommand(*command, args);
}
