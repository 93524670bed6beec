#include "plan/FigureLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "plan/FigureArchive.h"
#include "plan/FileUtil.h"
#include "plan/PlanReader.h"
#include "plan/Prompter.h"
#include "plan/SafeReplace.h"
#include "plan/ZipArchive.h"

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
    if (!LoadLibrary(files.front(), *first, env.prompter, env.convertOnDisk)) {
        Panel(env, QString());
        return false;
    }
    Append(std::move(first));
    for (qsizetype i = 1; i < files.size(); ++i) {
        if (!HasExtension(files[i], ext)) break;
        auto lib = std::make_unique<FigureLibrary>();
        if (LoadLibrary(files[i], *lib, env.prompter, env.convertOnDisk)) Append(std::move(lib));
    }
    Panel(env, QString());
    loaded_ = true;
    return true;
}

namespace {

// How a library's records are laid out in one of the two record layouts.
struct RecordLayout {
    int size;
    int layerName;
    int fontName;
    int txt;
    int txtCap;
    bool padded;  // bytes 1 to 3 pad the kind to four bytes and are zero
};
constexpr RecordLayout kCurrentLayout{rec::kSize, rec::LayerName, rec::FontName, rec::Txt, rec::TxtCap, false};
constexpr RecordLayout kOlderLayout{kOldRecordSize, 32, 56, 92, 100, true};

// True when every record (of the first few thousand) reads as a record of
// that layout: a known element kind, short strings (layer name, and font name
// and text where the kind has them) within their capacities, and the padding
// zero where the layout has it. A file of the other layout fails this as
// soon as a record holds coordinates or names where this one expects them.
bool RecordsFit(const QByteArray& bytes, const RecordLayout& layout) {
    constexpr qsizetype kLooked = 4096;
    const qsizetype records = std::min<qsizetype>(bytes.size() / layout.size, kLooked);
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i < records; ++i) {
        const uint8_t* r = b + i * layout.size;
        const int task = r[0];
        if (task >= kTaskCount) return false;
        if (layout.padded && (r[1] != 0 || r[2] != 0 || r[3] != 0)) return false;
        if (r[layout.layerName] > rec::LayerNameCap) return false;
        if ((TaskUsesTextOverlay(task) || task == TaskUndefined) &&
            (r[layout.fontName] > rec::FontNameCap || r[layout.txt] > layout.txtCap))
            return false;
    }
    return records > 0;
}

// The records of a library of the older layout, each converted as a plan's
// are (a library's header keeps what it holds: it has no signature).
QByteArray OlderLibraryAsCurrent(const QByteArray& old) {
    const auto* b = reinterpret_cast<const uint8_t*>(old.constData());
    QByteArray converted;
    converted.reserve(old.size() / kOldRecordSize * rec::kSize);
    for (qsizetype at = 0; at + kOldRecordSize <= old.size(); at += kOldRecordSize) {
        const ElementRec r = ConvertOlderRecord(b + at);
        converted.append(reinterpret_cast<const char*>(r.bytes.data()), rec::kSize);
    }
    return converted;
}

// True when record 1 in that layout is a figure header (Task 16).
bool FirstFigureHeaderAt(const QByteArray& bytes, const RecordLayout& layout) {
    return bytes.size() >= 2 * layout.size && uint8_t(bytes[layout.size]) == TaskUndefined;
}

// The ".fg" library a ".fgz" archive holds, read in memory: the entry of
// that file name (letter case ignored), as unpacking it beside the archive
// would have found it.
struct PackedLibrary {
    bool unpacked = false;  // the archive could be read
    std::optional<QByteArray> bytes;  // the library's entry, when there is one
};
PackedLibrary ReadPackedLibrary(const QString& fgzPath) {
    PackedLibrary r;
    QFile f(fgzPath);
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QByteArray packed = f.readAll();
    if (!packed.startsWith("PK")) return r;
    auto zip = ZipArchive::OpenBytes(packed);
    if (!zip || zip->EntryCount() < 1 || zip->EntryCount() > ZipLimits{}.maxEntries) return r;
    r.unpacked = true;
    const QString want = FileNameOf(ChangeFileExt(fgzPath, kFg));
    for (int i = 0; i < zip->EntryCount(); ++i) {
        if (FileNameOf(zip->EntryName(i)).compare(want, Qt::CaseInsensitive) == 0) {
            r.bytes = zip->ReadEntry(i, ZipLimits{});
            r.unpacked = r.bytes.has_value();
            break;
        }
    }
    return r;
}

// Takes the library's records: record 0 names it, record 1 heads figure 0,
// and a Task 16 record that is not the last starts the next figure.
void TakeLibrary(const QByteArray& bytes, FigureLibrary& lib) {
    const qsizetype count = bytes.size() / rec::kSize;
    qsizetype next = 0;
    ElementRec r;
    auto read = [&]() {
        std::memcpy(r.bytes.data(), bytes.constData() + next * rec::kSize, rec::kSize);
        ++next;
    };
    auto atEnd = [&]() { return next >= count; };
    read();
    lib = FigureLibrary{};
    lib.number = r.BegPt().x;
    lib.title = r.Txt();
    if (!atEnd()) {
        read();
        TakeFigureHeader(lib.figs[0], r);
        lib.layerName = r.LayerName();
    }
    int figure = 0;
    while (!atEnd() && figure < kFiguresPerLibrary) {
        read();
        if (r.Task() == TaskUndefined && !atEnd()) {
            if (++figure >= kFiguresPerLibrary) break;
            TakeFigureHeader(lib.figs[size_t(figure)], r);
            // The record after a header is an element even when it is the
            // file's last one; the loop then ends by itself.
            read();
        }
        r.SetLayerName(lib.layerName);
        lib.figs[size_t(figure)].elements.emplace_back(r);
    }
}

}  // namespace

bool IsOlderLibrary(const QByteArray& bytes) {
    // Only a file whose size is a multiple of 196 bytes (an empty one
    // included) can be of the older layout. One whose records do not read as
    // current ones is older (the rule of the size); one whose records read
    // as current ones and not as older ones is current.
    if (bytes.size() % kOldRecordSize != 0) return false;
    if (bytes.isEmpty()) return true;
    if (!RecordsFit(bytes, kCurrentLayout)) return true;
    if (!RecordsFit(bytes, kOlderLayout)) return false;
    // Records that hold little read as either layout. Record 1 heads the
    // first figure, a Task 16 record: where it stands tells the layout.
    return FirstFigureHeaderAt(bytes, kOlderLayout) && !FirstFigureHeaderAt(bytes, kCurrentLayout);
}

bool ConvertOlderLibrary(const QString& path, Prompter* prompter) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        Say(prompter, QStringLiteral("Unable to Open ") + path);
        return false;
    }
    const QByteArray old = in.readAll();
    in.close();
    const QByteArray converted = OlderLibraryAsCurrent(old);
    // Written to a work file of a fresh name and renamed into place: a
    // half-written conversion never takes the library's place and no link is
    // followed. A failed rename of the old file is not reported, but a
    // library left in the older layout must not be read as converted.
    const ReplaceResult r = ReplaceKeepingBackup(path, converted, ChangeFileExt(path, QStringLiteral(".bk")));
    if (!r.written && !r.backedUp) Say(prompter, QStringLiteral("Unable to create ") + r.workFile);
    return r.written;
}

bool LoadLibrary(const QString& givenPath, FigureLibrary& lib, Prompter* prompter, bool convertOnDisk) {
    QString path = givenPath;
    std::optional<QByteArray> bytes;
    if (HasExtension(path, kFgz)) {
        if (convertOnDisk) {
            if (!UnzipAll(path, FolderOf(path))) {
                Say(prompter, QStringLiteral("Unable to extract") + path);
                return false;
            }
            path = SiblingWithExtension(path, kFg);
        } else {
            PackedLibrary packed = ReadPackedLibrary(path);
            if (!packed.unpacked) {
                Say(prompter, QStringLiteral("Unable to extract") + path);
                return false;
            }
            path = ChangeFileExt(path, kFg);
            if (!packed.bytes) {
                Say(prompter, QStringLiteral("Unable to Open ") + path);
                return false;
            }
            bytes = std::move(packed.bytes);
        }
    }
    if (!bytes) {
        QFile f(path);
        if (!IsRegularFile(path) || !f.open(QIODevice::ReadOnly)) {
            Say(prompter, QStringLiteral("Unable to Open ") + path);
            return false;
        }
        bytes = f.readAll();
    }
    if (IsOlderLibrary(*bytes)) {
        if (convertOnDisk) {
            if (!ConvertOlderLibrary(path, prompter)) return false;
        }
        bytes = OlderLibraryAsCurrent(*bytes);
    }
    if (bytes->size() < rec::kSize) {
        Say(prompter, QStringLiteral("Not a valid Figure File"));
        return false;
    }
    TakeLibrary(*bytes, lib);

    // Once unpacked, a library lives on only as its ".fg" file.
    if (convertOnDisk) {
        const QString packed = SiblingWithExtension(path, kFgz);
        if (QFileInfo::exists(packed) && IsRegularFile(path) && HasExtension(path, kFg)) QFile::remove(packed);
    }
    return true;
}

}  // namespace krvvu
