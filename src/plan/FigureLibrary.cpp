#include "plan/FigureLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "plan/FigureArchive.h"
#include "plan/FileUtil.h"
#include "plan/PlanReader.h"
#include "plan/Prompter.h"

namespace krvvu {

namespace {

const QString kFg = QStringLiteral(".fg");
const QString kFgz = QStringLiteral(".fgz");

void Say(Prompter* p, const QString& text) {
    if (p) p->Show(text);
}

void Panel(const FigureLoadEnv& env, const QString& text) {
    if (env.panel) env.panel(text);
}

bool HasExtension(const QString& path, const QString& ext) {
    return FileNameOf(path).endsWith(ext, Qt::CaseInsensitive);
}

// The path with another extension. Archives made on Windows may spell the
// name inside in another letter case, so when that exact file is missing a
// file of the folder that matches ignoring case is taken.
QString SiblingWithExtension(const QString& path, const QString& ext) {
    const QString exact = ChangeFileExt(path, ext);
    if (QFileInfo::exists(exact)) return exact;
    const QString name = FileNameOf(exact);
    const QDir dir(FolderOf(path));
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return exact;
}

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Reads the records of an open library file one at a time, each at its own
// place, so that a record that cannot be read costs only itself.
class RecordReader {
public:
    explicit RecordReader(QFile& f) : f_(f), count_(f.size() / rec::kSize) {}
    // After a read: true when that record was the last whole one of the file.
    bool AtEnd() const { return next_ >= count_; }
    bool Read(ElementRec& r) {
        r.Clear();
        const qint64 at = next_++ * rec::kSize;
        if (!f_.seek(at)) return false;
        return f_.read(reinterpret_cast<char*>(r.bytes.data()), rec::kSize) == rec::kSize;
    }

private:
    QFile& f_;
    qint64 count_;
    qint64 next_ = 0;
};

void TakeFigureHeader(LibraryFigure& fig, const ElementRec& r) {
    fig.name = r.Txt();
    fig.width = r.EndPt().x;
    fig.height = r.EndPt().y;
}

}  // namespace

int FigureLibraries::FindLibrary(int32_t number) const {
    for (size_t i = 0; i < libs_.size(); ++i)
        if (libs_[i]->number == number) return int(i);
    return -1;
}

const FigureLibrary* FigureLibraries::Library(int32_t number) const {
    const int i = FindLibrary(number);
    return i < 0 ? nullptr : libs_[size_t(i)].get();
}

QString ChooseLibraryExtension(const QString& folder) {
    return ListLibraryFiles(folder, kFgz).size() > ListLibraryFiles(folder, kFg).size() ? kFgz : kFg;
}

QStringList ListLibraryFiles(const QString& folder, const QString& ext) {
    // An empty folder name would list the working folder.
    if (folder.isEmpty()) return {};
    const QDir dir(folder);
    QStringList paths;
    // Name filters ignore letter case unless told otherwise, as the system's
    // own folder listing does.
    const QStringList names = dir.entryList({QStringLiteral("*") + ext}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) paths << dir.filePath(name);
    return paths;
}

bool FigureLibraries::LoadAllLibraries(const QString& folder, const FigureLoadEnv& env) {
    Clear();
    Panel(env, QStringLiteral("Loading Figures..."));
    const QString ext = ChooseLibraryExtension(folder);
    const QStringList files = ListLibraryFiles(folder, ext);
    if (files.isEmpty()) {
        Say(env.prompter, QStringLiteral("no figure files (extension: ") + ext + QStringLiteral(" found)"));
        Panel(env, QString());
        return false;
    }
    auto first = std::make_unique<FigureLibrary>();
    if (!LoadLibrary(files.front(), *first, env.prompter)) {
        Panel(env, QString());
        return false;
    }
    Append(std::move(first));
    for (qsizetype i = 1; i < files.size(); ++i) {
        if (!HasExtension(files[i], ext)) break;
        auto lib = std::make_unique<FigureLibrary>();
        if (LoadLibrary(files[i], *lib, env.prompter)) Append(std::move(lib));
    }
    Panel(env, QString());
    loaded_ = true;
    return true;
}

bool ConvertOlderLibrary(const QString& path, Prompter* prompter) {
    const QString work = ChangeFileExt(path, QStringLiteral(".~~"));
    QFile out(work);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Say(prompter, QStringLiteral("Unable to create ") + work);
        return false;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        out.close();
        out.remove();
        Say(prompter, QStringLiteral("Unable to Open ") + path);
        return false;
    }
    bool ok = true;
    uint8_t old[kOldRecordSize];
    while (ok && in.read(reinterpret_cast<char*>(old), kOldRecordSize) == kOldRecordSize) {
        const ElementRec r = ConvertOlderRecord(old);
        ok = out.write(reinterpret_cast<const char*>(r.bytes.data()), rec::kSize) == rec::kSize;
    }
    in.close();
    ok = ok && out.flush();
    out.close();
    if (!ok) {
        // A half-written conversion must not take the library's place.
        out.remove();
        Say(prompter, QStringLiteral("Unable to create ") + work);
        return false;
    }
    // Renames that fail are not reported; but a library left in the older
    // layout must not be read as if it had been converted.
    const QString bk = ChangeFileExt(path, QStringLiteral(".bk"));
    if (QFileInfo::exists(bk)) QFile::remove(bk);
    Rename(path, bk);
    if (!Rename(work, path)) {
        QFile::remove(work);
        return false;
    }
    return true;
}

bool LoadLibrary(const QString& givenPath, FigureLibrary& lib, Prompter* prompter) {
    QString path = givenPath;
    if (HasExtension(path, kFgz)) {
        if (!UnzipAll(path, FolderOf(path))) {
            Say(prompter, QStringLiteral("Unable to extract") + path);
            return false;
        }
        path = SiblingWithExtension(path, kFg);
    }
    if (!IsRegularFile(path)) {
        Say(prompter, QStringLiteral("Unable to Open ") + path);
        return false;
    }
    if (QFileInfo(path).size() % kOldRecordSize == 0 && !ConvertOlderLibrary(path, prompter)) return false;

    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Say(prompter, QStringLiteral("Unable to Open ") + path);
        return false;
    }
    RecordReader reader(f);
    ElementRec r;
    if (reader.AtEnd() || !reader.Read(r)) {
        Say(prompter, QStringLiteral("Not a valid Figure File"));
        return false;
    }
    lib = FigureLibrary{};
    lib.number = r.BegPt().x;
    lib.title = r.Txt();

    if (!reader.AtEnd()) {
        if (!reader.Read(r)) Say(prompter, QStringLiteral("Unable to read ") + path);
        TakeFigureHeader(lib.figs[0], r);
        lib.layerName = r.LayerName();
    }
    int figure = 0;
    while (!reader.AtEnd() && figure < kFiguresPerLibrary) {
        if (!reader.Read(r)) {
            Say(prompter, QStringLiteral("Unable to read ") + path);
            continue;
        }
        if (r.Task() == TaskUndefined && !reader.AtEnd()) {
            if (++figure >= kFiguresPerLibrary) break;
            TakeFigureHeader(lib.figs[size_t(figure)], r);
            if (!reader.Read(r)) {
                Say(prompter, QStringLiteral("Unable to read ") + path);
                continue;
            }
            // The record after a header is an element even when it is the
            // file's last one; the loop then ends by itself.
        }
        r.SetLayerName(lib.layerName);
        lib.figs[size_t(figure)].elements.emplace_back(r);
    }
    f.close();

    // Once unpacked, a library lives on only as its ".fg" file.
    const QString packed = SiblingWithExtension(path, kFgz);
    if (QFileInfo::exists(packed) && IsRegularFile(path)) QFile::remove(packed);
    return true;
}

}  // namespace krvvu
