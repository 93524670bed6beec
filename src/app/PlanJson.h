// The JSON description of a read plan that `krvvu info` prints.
#pragma once

#include <QByteArray>
#include <QString>

namespace krvvu {

class TRecs;

QByteArray PlanToJson(const TRecs& plan, const QString& path);

}  // namespace krvvu
