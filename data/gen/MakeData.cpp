// Makes the data the viewer ships with: the sample plans and the figure
// libraries. Run by the build.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "FigureLibraries.h"
#include "SamplePlan.h"
#include "plan/PlanWriter.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: krvvu-mkdata DATA_FOLDER\n");
        return 1;
    }
    QDir root(args[1]);
    if (!root.mkpath(QStringLiteral("Data"))) {
        std::fprintf(stderr, "krvvu-mkdata: cannot make %s/Data\n", qPrintable(args[1]));
        return 1;
    }
    const QString plan = root.filePath(QStringLiteral("Data/Startup.Pln"));
    if (!krvvu::writer::WritePlan(plan, krvvu::sample::StartupPlanHeader(), krvvu::sample::StartupPlanElements())) {
        std::fprintf(stderr, "krvvu-mkdata: cannot write %s\n", qPrintable(plan));
        return 1;
    }
    QString error;
    if (!krvvu::figures::WriteShippedLibraries(root.filePath(QStringLiteral("Figures")), &error)) {
        std::fprintf(stderr, "krvvu-mkdata: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
