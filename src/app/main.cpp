// krvvu: the plan viewer. With a subcommand it runs headless.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "app/Commands.h"
#include "help/HelpDesk.h"
#include "viewer/ViewerApp.h"

namespace {

const char* kUsage =
    "Usage: krvvu [PLAN ...]\n"
    "       krvvu info PLAN        describe a plan as JSON\n"
    "       krvvu render PLAN -o OUT.png   draw a plan into a picture\n"
    "       krvvu export PLAN -o OUT.dxf   write a plan as a DXF drawing\n"
    "       krvvu print PLAN -o OUT.pdf    print a plan to scale (or --printer NAME)\n"
    "       krvvu --help | --version\n"
    "\n"
    "Korvane Viewer opens architectural floor plans (.pln) in a window. Every\n"
    "plan named on the command line is opened; without one it offers to open a\n"
    "plan or the plan shown when it was last closed. Holding Shift while it\n"
    "starts opens an empty window.\n";

bool IsSubcommand(const char* arg) {
    return std::strcmp(arg, "info") == 0 || std::strcmp(arg, "render") == 0 || std::strcmp(arg, "export") == 0 ||
           std::strcmp(arg, "print") == 0;
}

// Headless commands keep stderr for their own messages (scripts read it);
// the toolkit's diagnostics show only when KRVVU_DEBUG is set.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("KRVVU_DEBUG"))
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("krvvu %s\n", KRVVU_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 && i == 1) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (argc < 2 || !IsSubcommand(argv[1]))
        return krvvu::RunViewer(argc, argv, QStringLiteral(KRVVU_VERSION), krvvu::MakeHelpDesk);

    // Headless runs need fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("krvvu"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KRVVU_VERSION));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (!args.isEmpty() && args.first() == QLatin1String("info")) {
        args.removeFirst();
        return krvvu::RunInfoCommand(args);
    }
    if (!args.isEmpty() && args.first() == QLatin1String("render")) {
        args.removeFirst();
        return krvvu::RunRenderCommand(args);
    }
    if (!args.isEmpty() && args.first() == QLatin1String("export")) {
        args.removeFirst();
        return krvvu::RunExportCommand(args);
    }
    if (!args.isEmpty() && args.first() == QLatin1String("print")) return krvvu::RunPrintCommand(args.mid(1));
    return 1;
}
