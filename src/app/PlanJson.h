// The JSON description of a read plan that `krvvu info` prints.
#pragma once

#include <QByteArray>
#include <QString>

namespace krvvu {

class TRecs;
struct ExtentBox;

// The plan as read, with the extent its visible elements reach.
QByteArray PlanToJson(const TRecs& plan, const QString& path, const ExtentBox& extent);

}  // namespace krvvu
