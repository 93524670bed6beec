#include "FigureLibraries.h"

#include <QDir>
#include <QFile>

namespace krvvu::figures {

std::vector<LibrarySpec> ShippedLibraries() {
    // Library numbers 9..17 and 27 are the scaled ones: symbols that keep
    // their size on the screen when the view is zoomed out. Things with a
    // real size (furniture, plants, vehicles) are not scaled.
    //
    // Every library ships unpacked: the viewer reads compressed libraries
    // only from a folder that holds more of them than unpacked ones, and an
    // installed data folder is read-only, where a compressed library could
    // not be unpacked beside itself.
    return {
        {QStringLiteral("Appliances"), 4, "Appliances", "Appliance", false, ApplianceFigures()},
        {QStringLiteral("Bathroom"), 2, "Bathroom", "Bathroom", false, BathroomFigures()},
        {QStringLiteral("DoorWindowTags"), 9, "Door and window symbols", "Tags", false, DoorWindowTagFigures()},
        {QStringLiteral("Electrical"), 10, "Electrical symbols", "Electrical", false, ElectricalFigures()},
        {QStringLiteral("Furniture"), 1, "Furniture", "Furniture", false, FurnitureFigures()},
        {QStringLiteral("Kitchen"), 3, "Kitchen", "Kitchen", false, KitchenFigures()},
        {QStringLiteral("Plants"), 7, "Plants", "Landscape", false, PlantFigures()},
        {QStringLiteral("SiteSymbols"), 27, "Site symbols", "Site", false, SiteSymbolFigures()},
        {QStringLiteral("Vehicles"), 6, "Vehicles", "Vehicles", false, VehicleFigures()},
    };
}

QByteArray LibraryBytes(const LibrarySpec& lib) {
    std::vector<writer::FigureSpec> figures = lib.figures;
    size_t records = 1;
    for (const auto& f : figures) records += 1 + f.elements.size();
    // One more copy of the last element changes nothing on the page and
    // keeps the count off a multiple of 196.
    if (records % 196 == 0 && !figures.empty() && !figures.back().elements.empty())
        figures.back().elements.push_back(figures.back().elements.back());
    return writer::FigureLibraryBytes(lib.number, lib.title, lib.layer, figures);
}

bool WriteShippedLibraries(const QString& folder, QString* error) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error) *error = QStringLiteral("cannot make ") + folder;
        return false;
    }
    for (const LibrarySpec& lib : ShippedLibraries()) {
        const QString fg = dir.filePath(lib.fileName + QStringLiteral(".fg"));
        const QString fgz = dir.filePath(lib.fileName + QStringLiteral(".fgz"));
        // A library unpacked by an earlier run would otherwise shadow the new one.
        QFile::remove(fg);
        QFile::remove(fgz);
        const QByteArray bytes = LibraryBytes(lib);
        const bool ok = lib.compressed ? writer::WriteZip(fgz, {{lib.fileName + QStringLiteral(".fg"), bytes}})
                                       : writer::WriteFile(fg, bytes);
        if (!ok) {
            if (error) *error = QStringLiteral("cannot write ") + (lib.compressed ? fgz : fg);
            return false;
        }
    }
    return true;
}

}  // namespace krvvu::figures
