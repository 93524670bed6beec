// The bundled DOS sample plan "DosHouse.Pln": a small house drawn in the
// older DOS program's format, with a record of every DOS type the viewer
// converts. Opening it asks whether to convert it.
#pragma once

#include <QByteArray>
#include <vector>

#include "plan/DosPlan.h"

namespace krvvu::sample {

// The records after the header, ending with the end mark.
std::vector<DosRecord> DosHousePlanRecords();
QByteArray DosHousePlanBytes();

}  // namespace krvvu::sample
