// Makes the data the viewer ships with: the sample plans, the figure
// libraries and the picture folder. Run by the build.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "DosSamplePlan.h"
#include "FigureLibraries.h"
#include "PictureData.h"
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
    if (!krvvu::sample::MakePictureFolders(root.absolutePath())) return 1;
    // The sample plan links its picture by full path, as plans do. A copy
    // beside the plan is what the plan reader offers when the data folder has
    // moved since (an installed copy), so the picture still shows.
    const QString picture = root.absoluteFilePath(QStringLiteral("BitmapImages/yard/tree.jpg"));
    const QString besidePlan = root.absoluteFilePath(QStringLiteral("Data/tree.jpg"));
    QFile::remove(besidePlan);
    if (!QFile::copy(picture, besidePlan)) {
        std::fprintf(stderr, "krvvu-mkdata: cannot write %s\n", qPrintable(besidePlan));
        return 1;
    }
    // A path too long for the element's field is left to the copy beside the plan.
    const QByteArray link = picture.toLatin1();
    const std::string linked = link.size() <= 200 ? link.toStdString() : std::string("tree.jpg");
    const QString plan = root.filePath(QStringLiteral("Data/Startup.Pln"));
    if (!krvvu::writer::WritePlan(plan, krvvu::sample::StartupPlanHeader(),
                                  krvvu::sample::StartupPlanElements(linked))) {
        std::fprintf(stderr, "krvvu-mkdata: cannot write %s\n", qPrintable(plan));
        return 1;
    }
    // A plan of the DOS program, converted when it is opened. The backup the
    // conversion leaves beside it belongs to an older sample: it goes.
    const QString dosPlan = root.filePath(QStringLiteral("Data/DosHouse.Pln"));
    QFile::remove(root.filePath(QStringLiteral("Data/DosHouse.dos")));
    if (!krvvu::writer::WriteFile(dosPlan, krvvu::sample::DosHousePlanBytes())) {
        std::fprintf(stderr, "krvvu-mkdata: cannot write %s\n", qPrintable(dosPlan));
        return 1;
    }
    QString error;
    if (!krvvu::figures::WriteShippedLibraries(root.filePath(QStringLiteral("Figures")), &error)) {
        std::fprintf(stderr, "krvvu-mkdata: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
