#include "plan/DosPlan.h"

#include <QFile>

namespace krvvu {

bool IsDosPlan(const QString& path) {
    if (!path.toUpper().contains(QLatin1String(".PLN"))) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    char rec[kDosRecordSize];
    if (f.read(rec, kDosRecordSize) != kDosRecordSize) return false;
    const auto type = static_cast<unsigned char>(rec[0]);
    const unsigned x2 = static_cast<unsigned char>(rec[5]) | unsigned(static_cast<unsigned char>(rec[6])) << 8;
    return type >= 11 && type <= 50 && x2 <= 32;
}

}  // namespace krvvu
