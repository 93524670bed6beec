// The figure libraries the viewer ships, made by code: what each library
// holds, and writing them into the data folder's "Figures" folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "plan/PlanWriter.h"

namespace krvvu::figures {

struct LibrarySpec {
    QString fileName;  // without extension
    int32_t number = 0;
    std::string title;
    std::string layer;
    bool compressed = false;  // shipped as ".fgz"
    std::vector<writer::FigureSpec> figures;
};

std::vector<writer::FigureSpec> FurnitureFigures();
std::vector<writer::FigureSpec> BathroomFigures();
std::vector<writer::FigureSpec> KitchenFigures();
std::vector<writer::FigureSpec> ApplianceFigures();
std::vector<writer::FigureSpec> DoorWindowTagFigures();
std::vector<writer::FigureSpec> PlantFigures();
std::vector<writer::FigureSpec> VehicleFigures();
std::vector<writer::FigureSpec> ElectricalFigures();
std::vector<writer::FigureSpec> SiteSymbolFigures();

// Every shipped library, in file-name order.
std::vector<LibrarySpec> ShippedLibraries();

// The bytes of the library's ".fg" file. Its record count is never a
// multiple of 196, which would make it pass for a library of the older layout.
QByteArray LibraryBytes(const LibrarySpec& lib);

// Writes every shipped library into the folder (created when missing),
// replacing earlier copies in either form. False with *error set on failure.
bool WriteShippedLibraries(const QString& folder, QString* error);

}  // namespace krvvu::figures
