// Any bytes offered as the recent-files list must load without a crash or an
// out-of-bounds access, and a list once saved must load back unchanged.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "plan/RecentList.h"

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = QDir(Folder().path()).filePath(QLatin1String(krvvu::kRecentFileName));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    krvvu::RecentList list;
    list.Load(path);
    if (list.Entries().size() > krvvu::kRecentMax) std::abort();
    // Opening a plan puts it first, once, whatever case the list spells it in.
    list.Add(QStringLiteral("/home/jo/Plans/House.pln"));
    if (!list.Save(path)) return 0;
    krvvu::RecentList again;
    again.Load(path);
    if (again.Entries() != list.Entries()) {
        std::fprintf(stderr, "fuzz_recent_list: the saved list read back differently\n");
        std::abort();
    }
    return 0;
}
