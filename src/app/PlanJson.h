// The JSON description of a read plan that `krvvu info` prints.
#pragma once

#include <QByteArray>
#include <QString>

namespace krvvu {

class Plan;
struct ExtentBox;

// The plan as read, with the extent its visible elements reach.
QByteArray PlanToJson(const Plan& plan, const QString& path, const ExtentBox& extent);

}  // namespace krvvu
